// What the records take and show as text: times in UTC with milliseconds from the forms --since
// and --until take, and passwords masked wherever a location or libpq's message about it shows.
#include "records_fixture.h"

#include <string>

namespace {

TEST(RecordTimes, TimesAreValidatedAndGivenInUtcWithMilliseconds)
{
    const struct {
        const char *given;
        const char *utc;  // nullptr: refused
    } cases[] = {
        {"2026-12-18", "2026-12-18T00:00:00.000Z"},
        {"2026-12-18T04:30:12Z", "2026-12-18T04:30:12.000Z"},
        {"2026-12-18T04:30:12.345Z", "2026-12-18T04:30:12.345Z"},
        {"2026-12-18T04:30:12.3456789Z", "2026-12-18T04:30:12.345Z"},
        {"2026-12-18T04:30", "2026-12-18T04:30:00.000Z"},
        {"2026-12-18T04:30:00+01:00", "2026-12-18T03:30:00.000Z"},
        {"2026-12-18T04:30:00-0530", "2026-12-18T10:00:00.000Z"},
        {"2026-12-18T00:30:00+01:00", "2026-12-17T23:30:00.000Z"},  // the day before
        {"2026-12-31T23:30:00-01:00", "2027-01-01T00:30:00.000Z"},  // the year after
        {"2028-02-29T12:00:00Z", "2028-02-29T12:00:00.000Z"},
        {"2026-02-29", nullptr},
        {"2026-02-30", nullptr},
        {"2026-13-45", nullptr},
        {"2026-12-18T24:00:00Z", nullptr},
        {"2026-12-18T04:60:00Z", nullptr},
        {"2026-12-18T04:30:12.Z", nullptr},
        {"2026-12-18T04:30:00+1", nullptr},
        {"2026-12-18T04:30:00Zjunk", nullptr},
        {"2026-12-18' OR 1=1", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<std::string> utc = station::utcTimeOf(c.given);
        if (c.utc)
            EXPECT_EQ(utc, c.utc) << c.given;
        else
            EXPECT_EQ(utc, std::nullopt) << c.given;
        EXPECT_EQ(station::isIsoTime(c.given), c.utc != nullptr) << c.given;
    }
    EXPECT_TRUE(station::utcTimeOf(station::utcNow()));
    EXPECT_EQ(station::utcNow().size(), std::string("2026-12-18T04:30:12.345Z").size());
}

TEST(RecordPasswords, EveryFormOfPasswordIsMasked)
{
    const struct {
        const char *text;
        const char *masked;
    } cases[] = {
        {"postgresql://line:s3cret@db.lab:5432/cal", "postgresql://line:***@db.lab:5432/cal"},
        {"postgresql://u:p%2Fa/s?s@w:rd@host/db", "postgresql://u:***@host/db"},
        {"postgres://u:a:b@c@host", "postgres://u:***@host"},
        {"postgresql:///cal?host=/run/pg&password=s3cret&user=a", "postgresql:///cal?host=/run/pg&password=***&user=a"},
        {"postgresql://db.lab/cal", "postgresql://db.lab/cal"},
        {"postgresql://user@db.lab/cal", "postgresql://user@db.lab/cal"},
        {"host=db user=a password=s3cret dbname=cal", "host=db user=a password=*** dbname=cal"},
        {"host=db password = 's3 cr\\'et' dbname=cal", "host=db password = *** dbname=cal"},
        {"cannot open the records at postgresql://u:pw@h/db: no route",
         "cannot open the records at postgresql://u:***@h/db: no route"},
        {"two: postgres://a:x@h1 and postgres://b:y@h2", "two: postgres://a:***@h1 and postgres://b:***@h2"},
        {"no password here", "no password here"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(station::withoutPassword(c.text), c.masked) << c.text;
}

// Opened or not, the store and its errors never show a password, whatever characters it holds:
// libpq quotes what it cannot parse, which may be a part of the password.
TEST(RecordPasswords, OpenErrorsAndPlacesHoldNoPassword)
{
    stationtest::PostgresServer &server = stationtest::sharedPostgresServer();
    ASSERT_EQ(server.error(), "");
    const std::string database = server.newDatabase("masked");
    ASSERT_FALSE(database.empty()) << server.error();
    const std::string socket = server.socketFolder();
    for (const std::string special : {"%25", "%", "/", "?", "@", ":", "%2F"}) {
        const std::string password = "Xq7" + special + "Zk9";
        const std::vector<std::string> locations = {
            // The server trusts its local users: these open, and place() must not show the password.
            "postgresql://postgres:" + password + "@/masked?host=" + socket,
            "postgresql:///masked?host=" + socket + "&user=postgres&password=" + password,
            // These do not open: no server there, or an address libpq cannot take.
            "postgresql://postgres:" + password + "@/masked?host=" + socket + "/none&connect_timeout=2",
            "postgresql://postgres:" + password + "@localhost:notaport/masked",
            "postgresql:///masked?host=" + socket + "/none&password=" + password + "&connect_timeout=2",
        };
        for (const std::string &location : locations) {
            for (const station::Access access : {station::Access::read, station::Access::write}) {
                const station::OpenedStore opened = station::RecordStore::open(location, access);
                const std::string shown = opened.store ? opened.store->place() : opened.error;
                EXPECT_FALSE(shown.empty()) << location;
                EXPECT_EQ(shown.find("Xq7"), std::string::npos) << location << " -> " << shown;
                EXPECT_EQ(shown.find("Zk9"), std::string::npos) << location << " -> " << shown;
            }
        }
    }
}

}  // namespace
