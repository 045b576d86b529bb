#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "AppTest.h"
#include "engine/app/UserDefault.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public AppTest {
protected:
    void TearDown() override {
        UserDefault::destroyInstance();
        AppTest::TearDown();
    }
    UserDefault* store() { return UserDefault::getInstance(); }
    fs::path storeFile() const { return data() / "UserDefault.sqlite"; }
    static void reopen() { UserDefault::destroyInstance(); }
    static fs::path journalOf(const fs::path& store) { return store.string() + "-wal"; }
};

// A second, independent connection to the store file, as another process would see it.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file) { sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawConnection() { sqlite3_close(_db); }
    std::string text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result = "<no row>";
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* _db = nullptr;
};

std::string valueNumber(int i) {
    return "value " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 97), 'x');
}

// Runs in the child: writes settings one durable flush at a time and reports each number on
// `pipe` only after its flush has returned.
[[noreturn]] void writeSettingsAndReport(int pipe, int count) {
    for (int i = 0; i < count; ++i) {
        UserDefault::getInstance()->setStringForKey("key " + std::to_string(i), valueNumber(i));
        UserDefault::getInstance()->setStringForKey("last", std::to_string(i));
        UserDefault::getInstance()->flush();
        if (::write(pipe, &i, sizeof i) != sizeof i) {
            ::_exit(2);
        }
    }
    ::_exit(0);
}

} // namespace

TEST_F(UserDefaultTest, KeysAndValuesOfAnyTextSurviveReopeningUnchanged) {
    const std::pair<std::string, std::string> cases[] = {
        {"BestSocre", "1234"},
        {"quote'key", "it's"},
        {"'); DROP TABLE settings; --", "\"; DELETE FROM settings; --"},
        {"klucz żółw", "Zażółć gęślą jaźń 🎈"},
        {"empty value", ""},
        {"", "empty key"},
        {"line\nbreak", "tab\tand\nnewline"},
        {"?1", "%s %d ?2"},
        {"long", std::string(200000, 'L')},
    };
    for (const auto& [key, value] : cases) {
        store()->setStringForKey(key, value);
        store()->flush();
    }
    store()->setStringForKey("BestSocre", "5678");
    store()->flush();
    reopen();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store()->getStringForKey(key), key == "BestSocre" ? "5678" : value);
    }
    EXPECT_EQ(store()->getStringForKey("MusicOn"), "");
    EXPECT_EQ(store()->getStringForKey("MusicOn", "1"), "1");
    EXPECT_EQ(store()->getStringForKey("empty value", "fallback"), "");
    EXPECT_EQ(RawConnection(storeFile()).text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawConnection(storeFile()).text("SELECT count(*) FROM settings"), std::to_string(std::size(cases)));
}

TEST_F(UserDefaultTest, WritesReachOtherReadersOnlyWithTheFlush) {
    store()->setStringForKey("RubineNumber", "7");
    store()->flush();
    store()->setStringForKey("RubineNumber", "8");
    store()->deleteValueForKey("gone");
    store()->setStringForKey("gone", "soon");
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "8");
    EXPECT_EQ(RawConnection(storeFile()).text("SELECT value FROM settings WHERE key = 'RubineNumber'"), "7");
    EXPECT_EQ(RawConnection(storeFile()).text("SELECT value FROM settings WHERE key = 'gone'"), "<no row>");

    store()->flush();
    EXPECT_EQ(RawConnection(storeFile()).text("SELECT value FROM settings WHERE key = 'RubineNumber'"), "8");
    store()->deleteValueForKey("gone");
    store()->flush();
    reopen();
    EXPECT_EQ(store()->getStringForKey("gone", "absent"), "absent");
}

TEST_F(UserDefaultTest, EveryAcknowledgedWriteSurvivesAKillAtARandomMoment) {
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int killAfter = std::uniform_int_distribution<int>(300, 3000)(random);
    const int writes = 20000;

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(pipe[0]);
        writeSettingsAndReport(pipe[1], writes);
    }
    ::close(pipe[1]);
    int acknowledged = -1;
    int number = 0;
    while (::read(pipe[0], &number, sizeof number) == sizeof number) {
        ASSERT_EQ(number, acknowledged + 1);
        acknowledged = number;
        if (acknowledged + 1 == killAfter) {
            ::kill(child, SIGKILL);
        }
    }
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill";
    ASSERT_GE(acknowledged + 1, killAfter);

    LogCapture log;
    EXPECT_GE(std::stoi(store()->getStringForKey("last", "-1")), acknowledged);
    for (int i = 0; i <= acknowledged; ++i) {
        ASSERT_EQ(store()->getStringForKey("key " + std::to_string(i)), valueNumber(i)) << "write " << i;
    }
    EXPECT_TRUE(log.records().empty());
}

TEST_F(UserDefaultTest, AFileThatIsNoStoreIsKeptAsideAndAFreshStoreStarts) {
    auto garbage = [this] { writeFile(storeFile(), "ElixierNumber=5\nthis is no database"); };
    auto foreignDatabase = [this] {
        sqlite3* db = nullptr;
        sqlite3_open(storeFile().c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE settings (name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto truncatedStore = [this] {
        for (int i = 0; i < 500; ++i) {
            store()->setStringForKey("key " + std::to_string(i), valueNumber(i));
        }
        store()->flush();
        reopen();
        fs::resize_file(storeFile(), fs::file_size(storeFile()) / 2);
    };
    auto truncatedStoreWithAJournal = [this] {
        for (int i = 0; i < 500; ++i) {
            store()->setStringForKey("key " + std::to_string(i), valueNumber(i));
        }
        store()->flush();
        reopen();
        sqlite3* db = nullptr;
        sqlite3_open(storeFile().c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE settings SET value = 'changed' WHERE key = 'key 5'",
                     nullptr, nullptr, nullptr);
        const std::string journal = readFile(journalOf(storeFile()));
        sqlite3_close(db);
        fs::resize_file(storeFile(), fs::file_size(storeFile()) / 2);
        writeFile(journalOf(storeFile()), journal);
    };
    auto garbageWithAnOlderCopyAside = [this, garbage] {
        writeFile(storeFile().string() + ".corrupt-1", "older");
        garbage();
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* aside;
    };
    const Case cases[] = {
        {"text instead of a database", garbage, ".corrupt-1"},
        {"a database of somebody else", foreignDatabase, ".corrupt-1"},
        {"a store cut in half", truncatedStore, ".corrupt-1"},
        {"a store cut in half with a journal beside it", truncatedStoreWithAJournal, ".corrupt-1"},
        {"an older copy already aside", garbageWithAnOlderCopyAside, ".corrupt-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        fs::remove_all(data());
        fs::create_directories(data());
        c.make();
        const std::string before = readFile(storeFile());
        const std::string journalBefore = readFile(journalOf(storeFile()));
        const fs::path aside = storeFile().string() + c.aside;

        LogCapture log;
        store()->setStringForKey("AgreePolicy", "1");
        store()->flush();
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].level, LogLevel::Error);
        EXPECT_EQ(log.count("'" + aside.string() + "'"), 1u) << log.records()[0].message;
        EXPECT_TRUE(readFile(aside) == before) << "the file kept aside differs from the one found";
        EXPECT_TRUE(readFile(journalOf(aside)) == journalBefore) << "its journal was not kept with it";
        reopen();
        EXPECT_EQ(store()->getStringForKey("AgreePolicy"), "1");
        EXPECT_EQ(store()->getStringForKey("key 1"), "");
        EXPECT_EQ(log.records().size(), 1u);
    }
}

TEST_F(UserDefaultTest, AStoreThatCannotBeOpenedIsLeftAloneAndTheSessionGoesOn) {
    fs::create_directories(storeFile() / "keep-me");
    LogCapture log;
    store()->setStringForKey("ElixierNumber", "3");
    store()->flush();
    EXPECT_EQ(store()->getStringForKey("ElixierNumber"), "3");
    EXPECT_EQ(store()->getFilePath(), ":memory:");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("cannot open the settings store '" + storeFile().string() + "'"), 1u)
        << log.records()[0].message;
    EXPECT_TRUE(fs::is_directory(storeFile() / "keep-me"));
}
