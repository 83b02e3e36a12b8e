// records sync through the real vcxctl: the records that waited in a spool (made here as a run
// that found no database makes it) reach their database once, those of other places stay, and a
// spool that cannot be sent from, or may not be used, is exit 1 with the reason.
#include "station/spool.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using namespace vcxctltest;

class ToolSpool : public ::testing::Test {
protected:
    void SetUp() override
    {
        spool = tool.folder() / "state" / "spool.sqlite";
        records = (tool.folder() / "records.sqlite").string();
        ::setenv("PELKHID_SPOOL", spool.c_str(), 1);
    }
    void TearDown() override { ::setenv("PELKHID_SPOOL", "", 1); }

    // Spools a record for `place`, as a store that could not open its records does.
    void spoolRecord(const std::string &place, const std::string &panel)
    {
        station::CalibrationRecord record;
        record.time = "2026-12-18T05:00:00Z";
        record.station = "line1-st3";
        record.panel = panel;
        record.mode = station::RunMode::store;
        record.finalCode = 77;
        record.toolVersion = "1.3.0";
        const station::KeptRecord kept = station::keepRecord(nullptr, place, record, spool.string());
        ASSERT_EQ(kept.where, station::KeptIn::spool) << kept.spoolError;
    }

    static std::size_t count(const std::string &text, const std::string &part)
    {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }

    ToolProcess tool;
    std::filesystem::path spool;
    std::string records;
};

TEST_F(ToolSpool, SyncSendsTheSpooledRecordsOnce)
{
    spoolRecord(records, "P-S1");
    spoolRecord(records, "P-S2");
    spoolRecord((tool.folder() / "other.sqlite").string(), "P-S3");

    const ToolRun synced = tool.run({"records", "sync", "--records", records});
    ASSERT_EQ(synced.status, 0) << synced.err;
    EXPECT_EQ(synced.out, "sent 2 records from " + spool.string() + " to " + records +
                              "; 0 left\n1 record waits in the spool for other records\n");
    const ToolRun again = tool.run({"--json", "records", "sync", "--records", records});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "{\"sent\":0,\"left\":0,\"other_places\":1,\"spool\":\"" + spool.string() +
                             "\",\"records\":\"" + records + "\"}\n");

    const ToolRun listed = tool.run({"--json", "records", "--records", records});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(count(listed.out, "\"panel\":\"P-S1\""), 1u) << listed.out;
    EXPECT_EQ(count(listed.out, "\"panel\":\"P-S2\""), 1u) << listed.out;
    EXPECT_EQ(count(listed.out, "\"panel\":\"P-S3\""), 0u) << listed.out;
}

TEST_F(ToolSpool, ASpoolThatCannotBeSentFromIsExitOne)
{
    spoolRecord(records, "P-S1");
    // A damaged record stops the sync and stays; a spool others may read is not used at all.
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(spool.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, "UPDATE spooled SET record = '{}'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    const ToolRun damaged = tool.run({"--json", "records", "sync", "--records", records});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("{\"sent\":0,\"left\":1,\"other_places\":0,"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("\"kind\":\"records\",\"message\":\"the spooled record "), std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.err.find("cannot be read"), std::string::npos) << damaged.err;

    ::chmod(spool.c_str(), 0644);
    const ToolRun open = tool.run({"records", "sync", "--records", records});
    EXPECT_EQ(open.status, 1);
    EXPECT_NE(open.err.find("vcxctl: the spool " + spool.string() + " can be read or written by other users"),
              std::string::npos)
        << open.err;
    EXPECT_EQ(tool.run({"records", "sync", "now", "--records", records}).status, 2);
    EXPECT_EQ(tool.run({"records", "sync", "--panel", "P-S1"}).status, 2);
}

}  // namespace
