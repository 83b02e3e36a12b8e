// One store shared by many threads: every record kept whole with its steps, none lost, no error.
#include "records_fixture.h"

#include <set>
#include <thread>

namespace {

using station::CalibrationRecord;
using stationtest::Records;

constexpr int kThreads = 8;
constexpr int kRecordsEach = 100;
constexpr int kStepsEach = 8;

TEST_P(Records, ThreadsSharingOneStoreKeepEveryRecordWhole)
{
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<std::vector<std::string>> errors(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRecordsEach; ++i) {
                // Each panel names its thread and number, which its steps' codes repeat.
                std::string panel = "T";
                panel.append(std::to_string(t)).append(1, '-').append(std::to_string(i));
                CalibrationRecord r = voltageRecord(panel, station::utcNow());
                r.steps.clear();
                for (int s = 0; s < kStepsEach; ++s)
                    r.steps.push_back({t * 1000 + i, s + 0.5});
                if (std::string error = store->add(r); !error.empty())
                    errors[t].push_back(error);
                if (i % 25 == 0) {
                    if (std::string error = store->query({.operatorName = "nobody"}).error; !error.empty())
                        errors[t].push_back(error);
                    if (store->schemaVersion() != station::kSchemaVersion)
                        errors[t].push_back("schema version read wrong");
                    if (std::string error = store->proveWritable(); !error.empty())
                        errors[t].push_back(error);
                }
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(errors[t], std::vector<std::string>{}) << "thread " << t;

    const station::QueriedRecords all = store->query({});
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(all.records.size(), static_cast<std::size_t>(kThreads * kRecordsEach));
    std::set<std::string> panels, uuids;
    for (const CalibrationRecord &r : all.records) {
        panels.insert(*r.panel);
        uuids.insert(r.uuid);
        ASSERT_EQ(r.steps.size(), static_cast<std::size_t>(kStepsEach)) << *r.panel;
        const std::size_t dash = r.panel->find('-');
        const int code = std::stoi(r.panel->substr(1, dash - 1)) * 1000 + std::stoi(r.panel->substr(dash + 1));
        for (int s = 0; s < kStepsEach; ++s) {
            EXPECT_EQ(r.steps[static_cast<std::size_t>(s)].code, code) << *r.panel;
            EXPECT_EQ(r.steps[static_cast<std::size_t>(s)].reading, s + 0.5) << *r.panel;
        }
    }
    EXPECT_EQ(panels.size(), all.records.size());
    EXPECT_EQ(uuids.size(), all.records.size());
}

}  // namespace
