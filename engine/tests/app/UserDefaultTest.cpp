/*
 * Checks that the SQLite settings store keeps what it acknowledges, and that it fails cleanly when
 * it cannot write. Tests drive the store through its singleton, close it by destroying the
 * instance, and look at the file through a second, read-only connection. Forked children stand for
 * a crashed run, a second run and a limited disk, while tmpfs mounts give disks that are really
 * full or read-only. An open store holds its file, so the parent closes its own before it forks,
 * mounts over the folder or damages the file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

#include "AppTest.h"
#include "engine/app/UserDefault.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TmpfsMount.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public AppTest {
protected:
    // A test's TmpfsMount is a local and is unmounted before this runs, while the store may still
    // have files open on it. The mount's lazy detach allows that; the store lets go of them here.
    void TearDown() override {
        UserDefault::destroyInstance();
        AppTest::TearDown();
    }
    UserDefault* store() { return UserDefault::getInstance(); }
    fs::path storeFile() const { return data() / "UserDefault.sqlite"; }
    // Only closes: the next store() call makes a new instance, which has to read its settings from
    // the file again.
    static void reopen() { UserDefault::destroyInstance(); }
    static fs::path journalOf(const fs::path& store) { return store.string() + "-wal"; }
};

// A second, independent connection to the store file, as another process would see it.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file) { sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawConnection() { sqlite3_close(_db); }
    // Gives the first column of the first row. An SQL error and an empty result both give "<no
    // row>", and the column must not be NULL, since the string is built from its pointer.
    std::string text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result = "<no row>";
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Frees the column's text, which is why it was copied first. It also ends the read, so
        // that a connection kept for several queries sees later commits in the next one.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* _db = nullptr;
};

// The text follows from the number alone, so a check can rebuild it instead of remembering it. The
// tail varies the length from 0 to 96: number 100 ends in three x's, as 100 % 97 is 3.
std::string valueNumber(int i) {
    return "value " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 97), 'x');
}

// Runs in the child: writes settings from number `first` on, one durable flush at a time, and
// reports each number on `pipe` only after its flush has returned true.
[[noreturn]] void writeSettingsAndReport(int pipe, int first, int count) {
    for (int i = first; i < count; ++i) {
        // Both keys go into one flush, so "last" cannot reach the disk ahead of the value it
        // speaks for.
        bool kept = UserDefault::getInstance()->setStringForKey("key " + std::to_string(i), valueNumber(i)) &&
                    UserDefault::getInstance()->setStringForKey("last", std::to_string(i)) &&
                    UserDefault::getInstance()->flush();
        // A failed write or flush ends the child before it reports the number. A write this short
        // goes into a pipe whole, so the parent does not read half a number. _exit skips the exit
        // handlers and buffers inherited from the parent.
        if (!kept || ::write(pipe, &i, sizeof i) != sizeof i) {
            ::_exit(2);
        }
    }
    ::_exit(0);
}

// Starts a child that writes from `first` on and kills it with SIGKILL once `killAfter` of its
// writes are acknowledged; gives the last number acknowledged.
int writeUntilKilled(int first, int count, int killAfter) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        writeSettingsAndReport(pipe[1], first, count);
    }
    ::close(pipe[1]);
    // Stays one below `first` when the child reports nothing, which the caller sees as no
    // progress.
    int acknowledged = first - 1;
    int number = 0;
    // Goes on after the kill to collect what the child had reported before it died, so the result
    // can exceed the number that set off the kill. The end of file that stops the loop comes only
    // because the parent closed its own write end above.
    while (::read(pipe[0], &number, sizeof number) == sizeof number) {
        EXPECT_EQ(number, acknowledged + 1);
        acknowledged = number;
        // With `first` 10 and `killAfter` 3 the kill goes out at number 12, as 12 + 1 - 10 is 3.
        // The equality sends it once, though the loop reads on.
        if (acknowledged + 1 - first == killAfter) {
            ::kill(child, SIGKILL);
        }
    }
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    // A child close to `count` may finish before the signal arrives, so a normal exit with 0 is as
    // good as death by SIGKILL.
    EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGKILL : WEXITSTATUS(status) == 0);
    return acknowledged;
}

// A child that holds the store while the parent looks at it: it writes `before`, waits for
// the parent's word on `go`, writes `after` and ends.
[[noreturn]] void holdTheStore(int ready, int go, const char* before, const char* after) {
    bool kept =
        UserDefault::getInstance()->setStringForKey("RubineNumber", before) && UserDefault::getInstance()->flush();
    char word = kept ? 'y' : 'n';
    // The read blocks with the store still open, which keeps the claim on the folder until the
    // parent has made its checks.
    if (::write(ready, &word, 1) != 1 || ::read(go, &word, 1) != 1) {
        ::_exit(2);
    }
    kept = UserDefault::getInstance()->setStringForKey("RubineNumber", after) && UserDefault::getInstance()->flush();
    UserDefault::destroyInstance();
    ::_exit(kept ? 0 : 3);
}

} // namespace

TEST_F(UserDefaultTest, KeysAndValuesOfAnyTextSurviveReopeningUnchanged) {
    // The rows hold what would break SQL put together from text: quotes, whole statements,
    // placeholders. Beside them stand an empty key, an empty value, line breaks and 200,000 bytes
    // in one value.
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
    // A stored empty value counts as present, so the fallback is not used.
    EXPECT_EQ(store()->getStringForKey("empty value", "fallback"), "");
    EXPECT_EQ(RawConnection(storeFile()).text("PRAGMA journal_mode"), "wal");
    // The key written twice still has one row, and the key that looks like a DROP statement left
    // the table standing.
    EXPECT_EQ(RawConnection(storeFile()).text("SELECT count(*) FROM settings"), std::to_string(std::size(cases)));
}

TEST_F(UserDefaultTest, WritesReachOtherReadersOnlyWithTheFlush) {
    store()->setStringForKey("RubineNumber", "7");
    store()->flush();
    // Pending from here on: the store itself already reads 8, while another connection goes on
    // reading 7 until the flush.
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

// Children write and are killed at random moments until 10,000 writes are acknowledged
// (TUVIK_KILL_TEST_WRITES asks for more); not one acknowledged write may be missing.
TEST_F(UserDefaultTest, EveryAcknowledgedWriteSurvivesKillsAtRandomMoments) {
    const unsigned seed = std::random_device()();
    // A failure prints the seed, which repeats the run lengths but not the exact moment of a kill.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const char* asked = std::getenv("TUVIK_KILL_TEST_WRITES");
    // Text that is no number gives 0 from atoi and so ends up at the minimum of 100.
    const int writes = asked != nullptr ? std::max(100, std::atoi(asked)) : 10000;
    // For 10,000 writes a run is killed after at most 1250 acknowledgements, for 100 after at most
    // 12; the cap of 1500 takes over from 12,000 writes on.
    const int longestRun = std::clamp(writes / 8, 1, 1500); // several kills, whatever the count

    int acknowledged = -1;
    int kills = 0;
    while (acknowledged + 1 < writes) {
        reopen(); // the child opens its own store; the parent holds none while it runs
        int killAfter = std::uniform_int_distribution<int>(1, longestRun)(random);
        int last = writeUntilKilled(acknowledged + 1, writes, killAfter);
        ASSERT_GE(last, acknowledged) << "a child acknowledged nothing";
        acknowledged = last;
        ++kills;
        // A child can die after its flush but before its report, so the store may be ahead of the
        // acknowledged number, but not behind it. The next child then writes that number again
        // with the same value.
        ASSERT_GE(std::stoi(store()->getStringForKey("last", "-1")), acknowledged) << "after kill " << kills;
    }
    // Starts before the last reopening, so that neither opening the store nor reading it all back
    // may log anything.
    LogCapture log;
    reopen();
    for (int i = 0; i < writes; ++i) {
        ASSERT_EQ(store()->getStringForKey("key " + std::to_string(i)), valueNumber(i)) << "write " << i;
    }
    EXPECT_GT(kills, 1);
    EXPECT_TRUE(log.records().empty());
}

TEST_F(UserDefaultTest, AFullDiskFailsTheWriteAndTheStoreReadsAsBefore) {
    // A store left open would go on using its file in the folder beneath the mount.
    reopen();
    TmpfsMount disk(data(), 1 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    ASSERT_TRUE(store()->setStringForKey("RubineNumber", "100") && store()->flush());
    reopen(); // the journal folds into the store and goes, so the next write must claim space
    ASSERT_EQ(store()->getStringForKey("RubineNumber"), "100");
    const fs::path filler = disk.fillUp();

    LogCapture log;
    // The full disk may show at the write or only at the flush; either will do, as long as both do
    // not report success.
    const bool stored = store()->setStringForKey("RubineNumber", "250");
    EXPECT_FALSE(stored && store()->flush()) << "a write to a full disk was reported as kept";
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "100");
    EXPECT_FALSE(store()->setStringForKey("ElixierNumber", std::string(200000, '5')) && store()->flush());
    EXPECT_EQ(log.count("the writes since the last save are not kept"), 1u) << "one line for the whole spell";
    EXPECT_TRUE(store()->isWritable()) << "space may come back";
    // Up to here the old value could have come from memory; a new instance proves that the file
    // holds it.
    reopen();
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "100");
    EXPECT_EQ(store()->getStringForKey("ElixierNumber"), "");

    fs::remove(filler);
    EXPECT_TRUE(store()->setStringForKey("RubineNumber", "260") && store()->flush());
    reopen();
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "260");
}

// The same fault without a mount: a child whose files may not grow past 64 KiB.
TEST_F(UserDefaultTest, AWriteBeyondTheFileSizeLimitFailsAndTheStoreReadsAsBefore) {
    ASSERT_TRUE(store()->setStringForKey("RubineNumber", "100") && store()->flush());
    reopen();
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        const rlimit limit{64 << 10, 64 << 10};
        // The limit is set after the fork and so binds the child alone, which lets the parent
        // write again below. 200,000 bytes cannot fit under 65,536. The child answers through its
        // exit code, since a failed expectation in it would not reach the parent's results.
        bool failed = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                      !(store()->setStringForKey("RubineNumber", std::string(200000, '9')) && store()->flush());
        bool readsAsBefore = store()->getStringForKey("RubineNumber") == "100";
        UserDefault::destroyInstance();
        ::_exit(failed && readsAsBefore ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was reported as kept, or undone badly";
    LogCapture log;
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "100");
    EXPECT_TRUE(store()->setStringForKey("RubineNumber", "110") && store()->flush());
    EXPECT_TRUE(log.records().empty());
}

TEST_F(UserDefaultTest, AnEarlierWriteUndoneByAFailureIsNotClaimedByTheFlush) {
    reopen();
    TmpfsMount disk(data(), 1 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    ASSERT_TRUE(store()->setStringForKey("BestSocre", "10") && store()->flush());
    reopen();
    ASSERT_EQ(store()->getStringForKey("BestSocre"), "10");
    disk.fillUp();
    LogCapture log;
    store()->setStringForKey("BestSocre", "20");
    // Cannot fit on the full disk, and its failure takes the pending "20" with it. The flush must
    // therefore report a loss even if the first write was accepted.
    store()->setStringForKey("filler", std::string(400000, 'f'));
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(store()->getStringForKey("BestSocre"), "10");
    EXPECT_TRUE(store()->flush()) << "nothing is pending any more";
}

// Several keys that must change together: others see none of them until the commit, and a
// failure anywhere keeps none, also those written after it.
TEST_F(UserDefaultTest, ABatchIsKeptWholeOrNotAtAll) {
    reopen();
    TmpfsMount disk(data(), 1 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    ASSERT_TRUE(store()->setStringForKey("RubineNumber", "300") && store()->flush());
    // Opened after the first flush, since a read-only connection cannot create the file.
    RawConnection other(storeFile());
    const auto seen = [&](const char* key) {
        return other.text(("SELECT value FROM settings WHERE key = '" + std::string(key) + "'").c_str());
    };

    store()->beginBatch();
    // Inside a batch a flush returns true without committing; the connection beside it checks that
    // further down.
    EXPECT_TRUE(store()->setStringForKey("RubineNumber", "100") && store()->flush());
    EXPECT_TRUE(store()->setStringForKey("FreeTime", "1") && store()->flush());
    EXPECT_EQ(store()->getStringForKey("FreeTime"), "1") << "the batch reads its own writes";
    EXPECT_EQ(seen("FreeTime"), "<no row>") << "a flush inside a batch committed";
    EXPECT_EQ(seen("RubineNumber"), "300");
    EXPECT_TRUE(store()->commitBatch());
    EXPECT_EQ(seen("FreeTime"), "1");
    EXPECT_EQ(seen("RubineNumber"), "100");

    store()->beginBatch();
    EXPECT_TRUE(store()->setStringForKey("FreeTime", "24"));
    store()->discardBatch();
    EXPECT_EQ(store()->getStringForKey("FreeTime"), "1");

    disk.fillUp();
    LogCapture log;
    store()->beginBatch();
    EXPECT_TRUE(store()->setStringForKey("RubineNumber", "0"));
    EXPECT_FALSE(store()->setStringForKey("filler", std::string(3 << 20, 'f'))) << "more than the disk holds";
    // If this small write were taken after the failure, the commit could keep it alone and break
    // the batch's all or nothing.
    EXPECT_FALSE(store()->setStringForKey("FreeTime", "168")) << "a write after the failure";
    EXPECT_FALSE(store()->commitBatch());
    EXPECT_EQ(log.count("the writes since the last save are not kept"), 1u);
    reopen();
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "100");
    EXPECT_EQ(store()->getStringForKey("FreeTime"), "1");
    EXPECT_EQ(store()->getStringForKey("filler"), "");
}

TEST_F(UserDefaultTest, AReadOnlyFolderStillReadsTheSavedSettings) {
    reopen();
    TmpfsMount disk(data(), 1 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    ASSERT_TRUE(store()->setStringForKey("RubineNumber", "4321") && store()->flush());
    ASSERT_TRUE(store()->setStringForKey("MusicOn", "0") && store()->flush());
    // Linux refuses to remount a file system read-only while a file on it is open for writing, so
    // the store has to be closed first.
    reopen();
    ASSERT_TRUE(disk.makeReadOnly()) << disk.error();

    LogCapture log;
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "4321");
    EXPECT_EQ(store()->getStringForKey("MusicOn"), "0");
    EXPECT_FALSE(store()->isWritable());
    EXPECT_NE(store()->whyNotWritable().find("Read-only file system"), std::string::npos) << store()->whyNotWritable();
    EXPECT_FALSE(store()->setStringForKey("RubineNumber", "9999"));
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "4321");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("reads it as it is and keeps no changes"), 1u) << log.records()[0].message;
}

TEST_F(UserDefaultTest, ASecondRunOnTheSameFolderReadsButCannotWrite) {
    reopen();
    // `ready` carries the child's word that its value is saved and the store held; `go` carries
    // the parent's leave to write again and end.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t first = ::fork();
    ASSERT_NE(first, -1);
    if (first == 0) {
        holdTheStore(ready[1], go[0], "1000", "1500");
    }
    char word = 0;
    ASSERT_EQ(::read(ready[0], &word, 1), 1);
    ASSERT_EQ(word, 'y');

    LogCapture log;
    EXPECT_FALSE(store()->isWritable());
    EXPECT_EQ(store()->whyNotWritable(), "another run of the game is using this data folder");
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "1000");
    EXPECT_FALSE(store()->setStringForKey("RubineNumber", "0"));
    EXPECT_EQ(log.count("another run of the game is using this data folder"), 1u);

    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run could not write after the second";
    for (int fd : {ready[0], ready[1], go[0], go[1]}) {
        ::close(fd);
    }
    // Drops the instance that was opened beside the first run, so that a new one can claim the
    // folder.
    reopen();
    EXPECT_TRUE(store()->isWritable()) << "the claim ends with the run that held it";
    EXPECT_EQ(store()->getStringForKey("RubineNumber"), "1500");
}

TEST_F(UserDefaultTest, TheJournalStaysSmallHoweverOftenTheStoreIsRewritten) {
    reopen();
    TmpfsMount disk(data(), 64 << 20); // fast flushes; the limits are the same on any disk
    ASSERT_TRUE(disk.mounted()) << disk.error();
    std::uintmax_t largestJournal = 0;
    // About 12 MB are written in all, but the 40 keys hold only some 80,000 bytes at any time. A
    // key returns after 40 steps with another letter, since 40 is no multiple of 26, so each write
    // really changes its row.
    for (int i = 0; i < 6000; ++i) {
        ASSERT_TRUE(store()->setStringForKey("key " + std::to_string(i % 40), std::string(2000, 'a' + i % 26)));
        ASSERT_TRUE(store()->flush());
        largestJournal = std::max(largestJournal, fs::file_size(journalOf(storeFile())));
    }
    EXPECT_LT(largestJournal, 2u << 20);
    EXPECT_LT(fs::file_size(storeFile()), 1u << 20);
}

TEST_F(UserDefaultTest, AFileThatIsNoStoreIsKeptAsideAndAFreshStoreStarts) {
    auto garbage = [this] { writeFile(storeFile(), "ElixierNumber=5\nthis is no database"); };
    // A sound SQLite file with a table of the expected name but without the key and value columns,
    // so opening it is not enough to tell it from a store.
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
        // Closing folds the journal into the store first, so that the cut goes through the
        // settings themselves.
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
        // Without automatic checkpoints the change stays in the journal while this connection is
        // open.
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE settings SET value = 'changed' WHERE key = 'key 5'",
                     nullptr, nullptr, nullptr);
        // Read before the close, because the last connection to close folds the journal in and
        // deletes it. The copy is put back beside the shortened store afterwards.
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
        // The case before left its store open, and that has to close before its folder is removed.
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
        // The capture spans the reopening, so the fresh store must open without a second report.
        EXPECT_EQ(log.records().size(), 1u);
    }
}

// A store that opens and reads whole but whose header lets it only be read (its write-version
// byte above 2) would take no write at all: it is kept aside as found, and what it held goes
// on in a fresh store.
TEST_F(UserDefaultTest, AStoreWhoseHeaderForbidsWritingIsKeptAsideAndItsSettingsGoOn) {
    for (const unsigned char version : {3, 255}) {
        SCOPED_TRACE(static_cast<int>(version));
        reopen();
        fs::remove_all(data());
        fs::create_directories(data());
        store()->setStringForKey("RubineNumber", "550");
        store()->setStringForKey("ElixierNumber", "4");
        ASSERT_TRUE(store()->flush());
        reopen();
        std::string bytes = readFile(storeFile());
        // SQLite's header takes the first 100 bytes, so a file longer than that surely has the
        // byte changed below.
        ASSERT_GT(bytes.size(), 100u);
        bytes[18] = static_cast<char>(version); // the file format's write version
        writeFile(storeFile(), bytes);
        const fs::path aside = storeFile().string() + ".corrupt-1";

        LogCapture log;
        EXPECT_TRUE(store()->isWritable());
        EXPECT_EQ(store()->getStringForKey("RubineNumber"), "550");
        EXPECT_EQ(store()->getStringForKey("ElixierNumber"), "4");
        EXPECT_TRUE(store()->setStringForKey("RubineNumber", "350"));
        EXPECT_TRUE(store()->flush());
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count("'" + aside.string() + "'"), 1u) << log.records()[0].message;
        EXPECT_TRUE(readFile(aside) == bytes) << "the file kept aside differs from the one found";
        reopen();
        EXPECT_EQ(store()->getStringForKey("RubineNumber"), "350");
        // Only the other key was written since the store was replaced, so this value must have
        // been carried over from the one kept aside.
        EXPECT_EQ(store()->getStringForKey("ElixierNumber"), "4");
        EXPECT_EQ(log.records().size(), 1u);
    }
}

TEST_F(UserDefaultTest, AStoreThatCannotBeOpenedIsLeftAloneAndKeepsNothing) {
    // A folder that is not empty stands where the store's file should be, so SQLite cannot open
    // it; what is inside shows at the end whether it was touched.
    fs::create_directories(storeFile() / "keep-me");
    LogCapture log;
    EXPECT_FALSE(store()->setStringForKey("ElixierNumber", "3"));
    // The write was refused at once, so nothing is pending and the flush has no loss to report.
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(store()->getStringForKey("ElixierNumber"), "");
    EXPECT_FALSE(store()->isWritable());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("settings store '" + storeFile().string() + "' cannot be written"), 1u)
        << log.records()[0].message;
    EXPECT_EQ(log.count("this run starts empty and keeps nothing"), 1u);
    EXPECT_TRUE(fs::is_directory(storeFile() / "keep-me"));
}
