#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unicode/timezone.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stop_token>
#include <thread>

#include "core/recordings/recording_filter.h"
#include "core/recordings/species_groups.h"
#include "library/library_copy.h"
#include "library/library_problem.h"
#include "library/library_selection.h"
#include "library/recording_library.h"
#include "library/sqlite_database.h"
#include "tests/library/library_backends.h"

namespace vane::library {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs `work` in a process of its own, as a second user or a second import would; `work`
// answers the exit status. The child leaves without running this process's destructors.
template <typename Work>
pid_t inChild(Work work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = work();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// The child's exit status, or minus the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs `import(library, importer)` for importers 0 and 1 in two processes of their own, each with
// the library open before both start at once; answers their exit statuses.
template <typename Import>
std::vector<int> importingAtOnce(const std::filesystem::path& location, Import import) {
    int go[2];
    if (::pipe(go) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    std::vector<pid_t> importers;
    for (int importer = 0; importer < 2; ++importer) {
        importers.push_back(inChild([&, importer] {
            RecordingLibrary library = RecordingLibrary::open(location);
            ::close(go[1]);
            char byte = 0;
            (void)::read(go[0], &byte, 1);  // both start when the parent closes its end
            return import(library, importer);
        }));
    }
    ::close(go[0]);
    ::close(go[1]);
    std::vector<int> statuses;
    for (const pid_t importer : importers) {
        statuses.push_back(waitFor(importer));
    }
    return statuses;
}

// Every case runs on both backends: an SQLite file and a database on a PostgreSQL server.
class LibraryTest : public ::testing::TestWithParam<vane::testing::LibraryBackend> {
  protected:
    std::unique_ptr<vane::testing::TestLibraryLocation> place;
    std::filesystem::path folder;
    std::filesystem::path file;  // the library's location: a path, or the server's URL

    void SetUp() override {
        place =
            std::make_unique<vane::testing::TestLibraryLocation>(GetParam(), "vane-library-test");
        VANE_SKIP_WITHOUT_SERVER(*place);
        folder = place->folder();
        file = place->location();
    }
    void TearDown() override { place.reset(); }

    bool onSqlite() const { return GetParam() == vane::testing::LibraryBackend::Sqlite; }

    static std::vector<ImportedRecording> night(double start, int count) {
        std::vector<ImportedRecording> recordings;
        for (int i = 0; i < count; ++i) {
            recordings.push_back({start + 60.0 * i, 7200, "Europe/Berlin", "r.wav"});
        }
        return recordings;
    }

    // Everything the library holds, row by row, to compare before and after.
    static std::string everyRow(const RecordingLibrary& library) {
        std::ostringstream rows;
        rows.precision(17);
        std::vector<std::int64_t> ids;
        for (const LibrarySession& s : library.sessions().rows) {
            rows << s.id << '|' << s.name << '|' << s.sampleDate << '|' << s.latitude.value_or(-999)
                 << '|' << s.longitude.value_or(-999) << '|' << s.notes << '|' << s.recordingCount
                 << '\n';
            ids.push_back(s.id);
        }
        for (const LibraryRecording& r : library.recordings(ids).rows) {
            rows << r.id << '|' << r.sessionId << '|' << r.recordingTime << '|'
                 << r.utcOffsetSeconds << '|' << r.timeZone << '|' << r.filePath << '|' << r.label
                 << '|' << r.probability.value_or(-1) << '|' << r.manualLabel << '\n';
        }
        return rows.str();
    }

    // The same without ids, which a copy renumbers.
    static std::string everyRowByName(const RecordingLibrary& library) {
        std::ostringstream rows;
        rows.precision(17);
        for (const LibrarySession& s : library.sessions().rows) {
            rows << s.name << '|' << s.sampleDate << '|' << s.latitude.value_or(-999) << '|'
                 << s.longitude.value_or(-999) << '|' << s.notes << '|' << s.recordingCount << '\n';
            for (const LibraryRecording& r : library.recordings({s.id}).rows) {
                rows << "  " << r.recordingTime << '|' << r.utcOffsetSeconds << '|' << r.timeZone
                     << '|' << r.filePath << '|' << r.label << '|' << r.probability.value_or(-1)
                     << '|' << r.manualLabel << '\n';
            }
        }
        return rows.str();
    }

    // Runs raw SQL on a file, as another program (or an older Vane) would.
    static void rawSql(const std::filesystem::path& target, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(target.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Runs raw SQL on the library, as another program (or an older Vane) would.
    void runSql(const char* sql) const {
        if (onSqlite()) {
            rawSql(file, sql);
        } else {
            place->connect().execute(sql);
        }
    }

    // Every row of both tables with each value as the backend holds it, NULL told apart.
    std::string rowsOf(const std::filesystem::path& location) const {
        std::string rows;
        if (!onSqlite()) {
            library::PostgresConnection server = place->connect();
            for (const char* sql :
                 {"SELECT concat_ws('|', id, quote_nullable(name), sample_date, "
                  "quote_nullable(latitude), quote_nullable(longitude), quote_nullable(notes)) "
                  "FROM sessions ORDER BY id",
                  "SELECT concat_ws('|', id, session_id, recording_time, utc_offset, "
                  "quote_nullable(time_zone), quote_nullable(file_path), quote_nullable(label), "
                  "quote_nullable(probability), manual_label) FROM recordings ORDER BY id"}) {
                const PostgresResult result = server.run(sql);
                for (int row = 0; row < result.rows(); ++row) {
                    rows += result.text(row, 0) + '\n';
                }
            }
            return rows;
        }
        const Database database(location, Database::Mode::ReadOnly);
        for (const char* sql :
             {"SELECT quote(id) || quote(name) || quote(sample_date) || quote(latitude) || "
              "quote(longitude) || quote(notes) FROM sessions ORDER BY id",
              "SELECT quote(id) || quote(session_id) || quote(recording_time) || "
              "quote(utc_offset) || quote(time_zone) || quote(file_path) || quote(label) || "
              "quote(probability) || quote(manual_label) FROM recordings ORDER BY id"}) {
            Statement select(database, sql);
            while (select.step()) {
                rows += select.textAt(0) + '\n';
            }
        }
        return rows;
    }

    static constexpr double kJune21 = 1340305380.0;  // 2012-06-21 21:03:00 in Berlin
};

// Cases of the file format itself: journals, older files, files of other programs.
class SqliteLibraryTest : public LibraryTest {};

TEST_P(LibraryTest, StoresSessionsAndRecordingsAcrossOpens) {
    {
        RecordingLibrary library = RecordingLibrary::create(file);
        // 02:00 the next morning still belongs to the night of the 21st.
        const auto summary = library.importRecordings(
            NewSession{"Forest edge", std::nullopt, 49.6, 11.05, ""}, night(kJune21 + 5 * 3600, 3));
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->imported, 3u);
        EXPECT_EQ(summary->sessionName, "Forest edge");
        ASSERT_TRUE(library.importRecordings(summary->sessionId, night(kJune21, 2)));
        ASSERT_TRUE(library.importRecordings(NewSession{"Pond", 0.0, {}, {}, "dry"}, night(0, 1)));
    }
    const RecordingLibrary library = RecordingLibrary::open(file);
    const std::vector<LibrarySession> sessions = library.sessions().rows;
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].name, "Pond");
    EXPECT_EQ(sessions[0].notes, "dry");
    EXPECT_FALSE(sessions[0].latitude);
    const LibrarySession& forest = sessions[1];
    EXPECT_EQ(forest.recordingCount, 5);
    EXPECT_EQ(forest.latitude, 49.6);
    EXPECT_EQ(forest.sampleDate, 1340229600.0);  // 2012-06-21 00:00 +02:00

    const auto recordings = library.recordings({forest.id}).rows;
    ASSERT_EQ(recordings.size(), 5u);
    EXPECT_EQ(recordings.front().recordingTime, kJune21);  // sorted by time
    EXPECT_EQ(recordings.front().utcOffsetSeconds, 7200);
    EXPECT_EQ(recordings.front().timeZone, "Europe/Berlin");
    EXPECT_EQ(recordings.front().filePath, "r.wav");
    EXPECT_EQ(library.recordings({sessions[0].id, forest.id}).rows.size(), 6u);
    EXPECT_TRUE(library.recordings({}).rows.empty());
}

TEST_P(LibraryTest, AFailedOrCancelledImportLeavesTheLibraryAsItWas) {
    RecordingLibrary library = RecordingLibrary::create(file);
    ASSERT_TRUE(library.importRecordings(NewSession{"Kept"}, night(kJune21, 2)));
    const std::string before = onSqlite() ? contentOf(file) : "";
    const std::string rowsBefore = everyRow(library);

    // The third time stamp is not a number: the session and the first two must go too.
    std::vector<ImportedRecording> broken = night(kJune21 + 3600, 3);
    broken[2].recordingTime = std::nan("");
    EXPECT_THROW(library.importRecordings(NewSession{"Broken"}, broken), LibraryError);
    EXPECT_THROW(library.importRecordings(std::int64_t{999}, night(kJune21, 1)), LibraryError);
    EXPECT_THROW(library.importRecordings(NewSession{"Nowhere", 0.0, 95.0, 0.0, ""}, {}),
                 LibraryError);
    // Without recordings there is no first evening to date a new session by.
    EXPECT_THROW(library.importRecordings(NewSession{"Empty"}, {}), LibraryError);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(
        library.importRecordings(NewSession{"Cancelled"}, night(kJune21, 2), stop.get_token()));

    ASSERT_EQ(library.sessions().rows.size(), 1u);
    EXPECT_EQ(library.sessions().rows[0].recordingCount, 2);
    EXPECT_EQ(everyRow(RecordingLibrary::open(file)), rowsBefore);
    if (onSqlite()) {
        EXPECT_EQ(contentOf(file), before);
    }
}

// An import killed halfway leaves the file and its journal; opening rolls the change back, says
// so, and the library reads as before the import.
TEST_P(SqliteLibraryTest, ALibraryLeftByAKilledImportOpensAsItWasBefore) {
    {
        RecordingLibrary library = RecordingLibrary::create(file);
        library.importRecordings(NewSession{"Pond"}, night(kJune21, 3));
    }
    const std::filesystem::path left = folder / "left.vanelib";
    {
        Database writer(file, Database::Mode::ReadWrite);
        writer.execute(
            "PRAGMA cache_size = 1; BEGIN IMMEDIATE;"
            "INSERT INTO sessions (name, sample_date) VALUES ('Half', 0);"
            "DELETE FROM recordings;");
        std::filesystem::copy_file(file, left);
        std::filesystem::copy_file(folder / "bats.vanelib-journal",
                                   folder / "left.vanelib-journal");
    }
    RecordingLibrary library = RecordingLibrary::open(left);
    EXPECT_TRUE(library.undoneUnfinishedChange());
    EXPECT_FALSE(std::filesystem::exists(folder / "left.vanelib-journal"));
    const std::vector<LibrarySession> sessions = library.sessions().rows;
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].name, "Pond");
    EXPECT_EQ(library.recordings({sessions[0].id}).rows.size(), 3u);
    EXPECT_FALSE(RecordingLibrary::open(file).undoneUnfinishedChange());
}

TEST_P(LibraryTest, ANewSessionIsDatedByItsEarliestRecordingInThatRecordingsOffset) {
    RecordingLibrary library = RecordingLibrary::create(file);
    // A list that is not in time order and spans the start of summer time: the first one is
    // 2012-04-01 21:00 +02:00, the earliest 2012-03-24 21:00 +01:00.
    const std::vector<ImportedRecording> recordings = {{1333306800.0, 7200, "Europe/Berlin", ""},
                                                       {1332619200.0, 3600, "Europe/Berlin", ""}};
    const auto summary = library.importRecordings(NewSession{"Spring"}, recordings);
    ASSERT_TRUE(summary);
    EXPECT_EQ(library.sessions().rows.at(0).sampleDate, 1332543600.0);  // 2012-03-24 00:00 +01:00
}

TEST_P(SqliteLibraryTest, MigratesAnOlderLibraryForwardKeepingItsData) {
    rawSql(file,
           "CREATE TABLE sessions (id INTEGER PRIMARY KEY, name TEXT NOT NULL, sample_date REAL "
           "NOT NULL, latitude REAL, longitude REAL);"
           "CREATE TABLE recordings (id INTEGER PRIMARY KEY, session_id INTEGER NOT NULL "
           "REFERENCES sessions(id) ON DELETE CASCADE, recording_time REAL NOT NULL, utc_offset "
           "INTEGER NOT NULL, file_path TEXT);"
           "INSERT INTO sessions VALUES (1, 'Old', 0, 49.6, 11.05);"
           "INSERT INTO recordings VALUES (1, 1, 1340305380, 7200, NULL);"
           "PRAGMA application_id = 1447120453; PRAGMA user_version = 1;");
    RecordingLibrary library = RecordingLibrary::open(file);
    ASSERT_EQ(library.sessions().rows.size(), 1u);
    EXPECT_EQ(library.sessions().rows[0].notes, "");
    EXPECT_EQ(library.recordings({1}).rows[0].timeZone, "");
    // What the migration added can be written, and foreign keys hold.
    LibrarySession session = library.sessions().rows[0];
    session.notes = "migrated";
    library.updateSession(session);
    library.removeSessions({1});
    EXPECT_TRUE(library.recordings({1}).rows.empty());
    EXPECT_EQ(RecordingLibrary::open(file).sessions().rows.size(), 0u);
}

TEST_P(LibraryTest, RemovedRowsArePutBackExactly) {
    RecordingLibrary library = RecordingLibrary::create(file);
    std::vector<ImportedRecording> labelled = night(kJune21, 3);
    labelled[0].label = "NYCNOC";
    labelled[0].probability = 0.75;
    labelled[1].manualLabel = true;
    labelled[2].timeZone = "";
    // Texts that a list of values could mistake for its own marks, or for NULL.
    labelled[1].filePath = "/a \"b\", {c}\\d.wav";
    labelled[1].label = "NULL";
    const auto pond = library.importRecordings(
        NewSession{"Pond \"north\", {1}\\", {}, 49.6, 11.05, "dry"}, labelled);
    const auto forest = library.importRecordings(NewSession{"Forest"}, night(kJune21 + 86400, 2));
    ASSERT_TRUE(pond && forest);
    // A row written by an older version, with NULLs where this one writes nothing else.
    runSql(
        "INSERT INTO recordings (session_id, recording_time, utc_offset) "
        "VALUES (1, 1340305999, 7200)");
    const std::string before = rowsOf(file);

    const RemovedRows sessions = library.removeSessions({pond->sessionId});
    EXPECT_EQ(sessions.sessions.size(), 1u);
    EXPECT_EQ(sessions.recordings.size(), 4u);
    EXPECT_EQ(library.sessions().rows.size(), 1u);
    const RemovedRows recordings = library.removeRecordings({4, 5});
    EXPECT_EQ(recordings.recordings.size(), 2u);
    EXPECT_EQ(library.sessions().rows[0].recordingCount, 0);
    library.restoreRows(recordings);
    library.restoreRows(sessions);
    EXPECT_EQ(rowsOf(file), before);

    // An id taken again by a later import is not overwritten; nothing is put back then.
    const RemovedRows last = library.removeRecordings({6});
    ASSERT_TRUE(library.importRecordings(forest->sessionId, night(kJune21 + 7200, 1)));
    if (!onSqlite()) {
        // A server never hands out an id twice; a row written by other means can still hold it.
        runSql(
            "INSERT INTO recordings (id, session_id, recording_time, utc_offset) "
            "VALUES (6, 2, 1340305999, 7200)");
    }
    const std::string taken = rowsOf(file);
    EXPECT_THROW(library.restoreRows(last), LibraryError);
    EXPECT_EQ(rowsOf(file), taken);
}

// A session imported in the wrong zone is read again in the right one: the recorder's clock stays,
// the instants and the sample date move; times with their own offset stay as they are.
TEST_P(LibraryTest, ASessionReadAgainInAnotherZoneIsPutBackExactly) {
    RecordingLibrary library = RecordingLibrary::create(file);
    std::vector<ImportedRecording> recordings = night(kJune21, 2);
    recordings.push_back({kJune21 + 600, 7200, "", "own-offset.wav"});
    const auto pond = library.importRecordings(NewSession{"Pond"}, recordings);
    ASSERT_TRUE(pond);
    EXPECT_EQ(library.sessionTimeZones(pond->sessionId), std::vector<std::string>{"Europe/Berlin"});
    const std::string before = rowsOf(file);

    const std::unique_ptr<icu::TimeZone> london(icu::TimeZone::createTimeZone("Europe/London"));
    const SessionTimes was = library.rereadSessionInZone(pond->sessionId, *london);
    EXPECT_EQ(was.recordings.size(), 2u);
    const LibrarySession session = library.sessions().rows.at(0);
    EXPECT_EQ(session.sampleDate, 1340229600.0 + 3600);  // 2012-06-21 00:00 +01:00
    const auto moved = library.recordings({pond->sessionId}).rows;
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].recordingTime, kJune21 + 600);  // its own offset: unchanged
    EXPECT_EQ(moved[0].timeZone, "");
    EXPECT_EQ(moved[1].recordingTime, kJune21 + 3600);
    EXPECT_EQ(moved[1].utcOffsetSeconds, 3600);
    EXPECT_EQ(moved[1].timeZone, "Europe/London");
    EXPECT_EQ(library.sessionTimeZones(pond->sessionId), std::vector<std::string>{"Europe/London"});

    library.restoreSessionTimes(was);
    EXPECT_EQ(rowsOf(file), before);
    EXPECT_THROW(library.rereadSessionInZone(999, *london), LibraryError);
}

// A person's label replaces the classifier's everywhere the recordings are read, and is put back
// exactly, also an absent label, which is not an empty one.
TEST_P(LibraryTest, APersonsLabelWinsAndIsPutBackExactly) {
    RecordingLibrary library = RecordingLibrary::create(file);
    std::vector<ImportedRecording> recordings = night(kJune21, 3);
    recordings[0].label = "PIPPIP";
    recordings[0].probability = 0.2;  // below the default threshold: left out while the machine's
    recordings[1].label = "Noise";
    const auto pond = library.importRecordings(NewSession{"Pond"}, recordings);
    ASSERT_TRUE(pond);
    runSql("UPDATE recordings SET label = NULL WHERE id = 3");
    const std::string before = rowsOf(file);
    EXPECT_EQ(library.labelNames(), (std::vector<std::string>{"Noise", "PIPPIP"}));
    const auto kept = [&] {
        const LibrarySelection selection = readLibrarySelection(file, {});
        return filterRecordings(selection.recordings, selection.labels, defaultSpeciesGroups(), {})
            .kept.size();
    };
    EXPECT_EQ(kept(), 1u);  // only the unlabelled one

    const std::vector<RecordingLabel> set = {
        {1, "NYCNOC", true}, {2, "PIPPYG", true}, {3, "EPTSER", true}};
    const std::vector<RecordingLabel> shown = {
        {1, "PIPPIP", false}, {2, "Noise", false}, {3, "", false}};
    const std::vector<RecordingLabel> was = library.setLabels(set, shown);
    EXPECT_EQ(was, (std::vector<RecordingLabel>{
                       {1, "PIPPIP", false}, {2, "Noise", false}, {3, std::nullopt, false}}));
    const auto rows = library.recordings({pond->sessionId}).rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "NYCNOC");
    EXPECT_TRUE(rows[0].manualLabel);
    EXPECT_EQ(rows[0].probability, 0.2);  // the classifier's, kept but no longer deciding
    EXPECT_EQ(kept(), 3u);
    EXPECT_EQ(library.labelNames(), (std::vector<std::string>{"EPTSER", "NYCNOC", "PIPPYG"}));

    // Someone labelled recording 2 anew meanwhile: an undo from the old state changes nothing.
    const std::vector<RecordingLabel> stale = {{1, "PIPPIP", false}, {2, "Noise", false}};
    const std::vector<RecordingLabel> afterwards = {{1, "NYCNOC", true}, {2, "MYODAU", true}};
    const std::string labelled = rowsOf(file);
    EXPECT_THROW(library.setLabels(stale, afterwards), LibraryError);
    EXPECT_EQ(rowsOf(file), labelled);

    EXPECT_EQ(library.setLabels(was, set), set);
    EXPECT_EQ(rowsOf(file), before);
    EXPECT_EQ(kept(), 1u);

    library.removeRecordings({2});
    const std::string removed = rowsOf(file);
    try {
        library.setLabels({{1, "NYCNOC", true}, {2, "NYCNOC", true}},
                          {{1, "PIPPIP", false}, {2, "Noise", false}});
        ADD_FAILURE();
    } catch (const LibraryError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("recording 2 is no longer in the library"));
    }
    EXPECT_EQ(rowsOf(file), removed);
    EXPECT_THROW(library.setLabels({{1, std::string("a\0b", 3), true}}, {{1, "PIPPIP", false}}),
                 LibraryError);
}

TEST_P(SqliteLibraryTest, MigratesALibraryWithoutLabelsKeepingEveryRecording) {
    std::filesystem::copy_file(VANE_LIBRARY_VERSION_2, file);
    const std::vector<LibrarySession> before = [&] {
        // What the old library held, read without the program's migration.
        std::vector<LibrarySession> sessions;
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT s.name, (SELECT COUNT(*) FROM recordings r WHERE r.session_id "
            "= s.id), (SELECT user_version FROM pragma_user_version) FROM sessions s "
            "ORDER BY s.id",
            -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            LibrarySession session;
            session.name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            session.recordingCount = sqlite3_column_int64(statement, 1);
            EXPECT_EQ(sqlite3_column_int(statement, 2), 2);
            sessions.push_back(session);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return sessions;
    }();
    ASSERT_EQ(before.size(), 3u);

    RecordingLibrary library = RecordingLibrary::open(file);
    const std::vector<LibrarySession> after = library.sessions().rows;
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::int64_t> ids;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].recordingCount, before[i].recordingCount);
        ids.push_back(after[i].id);
        total += after[i].recordingCount;
    }
    EXPECT_EQ(total, 100);
    const std::vector<LibraryRecording> recordings = library.recordings(ids).rows;
    ASSERT_EQ(recordings.size(), 100u);
    for (const LibraryRecording& recording : recordings) {
        EXPECT_EQ(recording.label, "");
        EXPECT_FALSE(recording.probability);
        EXPECT_FALSE(recording.manualLabel);
        EXPECT_EQ(recording.timeZone, "Europe/Berlin");
    }
    // The migrated library takes labelled recordings beside the old ones.
    std::vector<ImportedRecording> labelled = night(1340305380.0, 3);
    labelled[0].label = "NYCNOC";
    labelled[0].probability = 0.75;
    labelled[1].label = "Noise";
    labelled[2].label = "PIPPIP";
    labelled[2].manualLabel = true;
    ASSERT_TRUE(library.importRecordings(ids.front(), labelled));
    const LibrarySelection selection = readLibrarySelection(file, {after.front().name});
    ASSERT_EQ(selection.recordings.size(), static_cast<std::size_t>(before[0].recordingCount) + 3);
    std::size_t labelledSeen = 0;
    for (const Recording& recording : selection.recordings) {
        const std::string& label = selection.labels.name(recording.label);
        if (label == "NYCNOC") {
            EXPECT_FLOAT_EQ(recording.probability, 0.75f);
            EXPECT_FALSE(recording.manualLabel);
        } else if (label == "PIPPIP") {
            EXPECT_TRUE(recording.manualLabel);
            EXPECT_FALSE(recording.hasProbability());
        } else if (label.empty()) {
            EXPECT_FALSE(recording.hasProbability());
            continue;
        }
        ++labelledSeen;
    }
    EXPECT_EQ(labelledSeen, 3u);
    EXPECT_EQ(RecordingLibrary::open(file).recordings(ids).rows.size(), 103u);
}

TEST_P(SqliteLibraryTest, RefusesFilesItCannotOwnAndLeavesThemUntouched) {
    const auto expectRefused = [](const std::filesystem::path& target, const char* why) {
        const std::string before = contentOf(target);
        try {
            RecordingLibrary::open(target);
            ADD_FAILURE() << target << " was opened";
        } catch (const LibraryError& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
        EXPECT_EQ(contentOf(target), before);
    };
    const auto text = folder / "notes.txt";
    std::ofstream(text) << "not a database, just some words that are long enough to matter\n";
    expectRefused(text, "is not a Vane library");
    const auto empty = folder / "empty.vanelib";
    std::ofstream{empty};
    expectRefused(empty, "is not a Vane library");
    const auto other = folder / "other.sqlite";
    rawSql(other, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    expectRefused(other, "is not a Vane library");
    RecordingLibrary::create(file);
    rawSql(file, "PRAGMA user_version = 99;");
    expectRefused(file, "newer version of Vane");

    EXPECT_THROW(RecordingLibrary::open(folder / "missing.vanelib"), LibraryError);
    EXPECT_THROW(RecordingLibrary::create(text), LibraryError);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.vanelib"));
}

TEST_P(LibraryTest, SelectionReadsNamedSessionsOrAll) {
    {
        RecordingLibrary library = RecordingLibrary::create(file);
        library.importRecordings(NewSession{"A", 100.0, 49.6, 11.05, ""}, night(kJune21, 2));
        library.importRecordings(NewSession{"B", 200.0, {}, {}, ""}, night(kJune21 + 30, 1));
        std::vector<ImportedRecording> later = night(kJune21, 2);
        later[0].filePath = later[1].filePath = "later.wav";
        later[1].recordingTime = kJune21 + 90;
        library.importRecordings(NewSession{"Later", 300.0, {}, {}, ""}, later);
    }
    const LibrarySelection all = readLibrarySelection(file, {});
    // The sessions' recordings merged by time, a time shared in the order they were imported.
    std::vector<double> times;
    for (const Recording& recording : all.recordings) {
        times.push_back(recording.recordingTime);
    }
    EXPECT_EQ(times,
              (std::vector<double>{kJune21, kJune21, kJune21 + 30, kJune21 + 60, kJune21 + 90}));
    ASSERT_EQ(all.sessions.size(), 3u);
    EXPECT_EQ(all.sessions[0].recordingCount, 2);
    EXPECT_EQ(all.sessions[1].recordingCount, 1);
    EXPECT_EQ(all.sessions[0].latitude, 49.6);
    EXPECT_EQ(all.sessions[1].sampleDate, 200.0);
    {
        const RecordingLibrary library = RecordingLibrary::open(file);
        const std::vector<LibrarySession> sessions = library.sessions().rows;
        ASSERT_EQ(sessions.size(), 3u);
        const std::vector<LibraryRecording> tied =
            library.recordings({sessions[2].id, sessions[0].id}).rows;
        ASSERT_EQ(tied.size(), 4u);
        EXPECT_EQ(tied[0].sessionId, sessions[0].id);
        EXPECT_EQ(tied[1].sessionId, sessions[2].id);
        EXPECT_LT(tied[0].id, tied[1].id);
    }

    const LibrarySelection b = readLibrarySelection(file, {"B"});
    ASSERT_EQ(b.recordings.size(), 1u);
    EXPECT_EQ(b.recordings[0].recordingTime, kJune21 + 30);
    try {
        readLibrarySelection(file, {"C"});
        ADD_FAILURE();
    } catch (const LibraryError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("no session named \"C\" (it has \"A\", \"B\", \"Later\")"),
                  std::string::npos)
            << error.what();
    }
}

// Every value as imported, in the order of time and then import, whether read whole or for an
// analysis: absent values, odd and non-ASCII texts, fractions of a second, times long before
// 2000 and far ahead, offsets of half hours, and times that two sessions share.
TEST_P(LibraryTest, RecordingsComeBackAsImportedWhateverTheyHold) {
    const auto recording = [](double time, int offset, std::string zone, std::string path,
                              std::string label, std::optional<double> probability, bool manual) {
        return ImportedRecording{
            time, offset, std::move(zone), std::move(path), std::move(label), probability, manual};
    };
    const std::vector<ImportedRecording> first = {
        recording(kJune21 + 0.123456789, 7200, "Europe/Berlin", "/d/a.wav", "PIPPIP", 0.93, false),
        // 1000-01-01, the first time kept; 9999-12-31 23:59:58.75, a moment before the last
        recording(-30610224000.0, 0, "", "", "", std::nullopt, false),
        recording(-1.5, -34200, "Pacific/Marquesas", "", "NULL", 0.0, true),
        recording(253402300798.75, 19800, "Asia/Kolkata", "/d/\xC3\xA9t\xC3\xA9/b.wav",
                  "Pipistrellus pygm\xC3\xA6us", 1.0, false),
        recording(kJune21, 3600, "", "/d/\"quoted\",\\back.wav", "a,b \"c\" \\d {e}", 0.5, true),
        recording(kJune21, 7200, "", "/d/c.wav", std::string(300, 'x'), 0.3333333333333333, false),
        recording(946684799.999, 0, "UTC", "", "\xE8\x9D\x99\xE8\x9D\xA0 \xF0\x9F\xA6\x87", {},
                  false),  // 1999-12-31 23:59:59.999
    };
    const std::vector<ImportedRecording> second = {
        recording(kJune21, -14400, "America/New_York", "/e/a.wav", " Noise ", 0.25, false),
        recording(kJune21 + 0.5, 0, "", "", "", std::nullopt, true),
        recording(-1.5, 0, "", "/e/old.wav", "\t", {}, false),
    };
    std::vector<std::int64_t> ids;
    {
        RecordingLibrary library = RecordingLibrary::create(file);
        for (const auto& [name, recordings] :
             {std::pair{"First", first}, std::pair{"Second", second}}) {
            const auto summary =
                library.importRecordings(NewSession{name, 0.0, {}, {}, ""}, recordings);
            ASSERT_TRUE(summary);
            ASSERT_EQ(summary->imported, recordings.size());
            ids.push_back(summary->sessionId);
        }
    }
    // By time, a time shared in the order of import (which the ids follow).
    std::vector<std::pair<ImportedRecording, std::int64_t>> expected;
    for (const ImportedRecording& r : first) {
        expected.emplace_back(r, ids[0]);
    }
    for (const ImportedRecording& r : second) {
        expected.emplace_back(r, ids[1]);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.first.recordingTime < b.first.recordingTime;
    });

    const RecordingLibrary library = RecordingLibrary::open(file);
    const RowsRead<std::vector<LibraryRecording>> read = library.recordings({ids[1], ids[0]});
    EXPECT_TRUE(read.leftOut.empty());
    ASSERT_EQ(read.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [want, session] = expected[i];
        const LibraryRecording& got = read.rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " (" + want.label + ")");
        EXPECT_EQ(got.sessionId, session);
        EXPECT_EQ(got.recordingTime, want.recordingTime);
        EXPECT_EQ(got.utcOffsetSeconds, want.utcOffsetSeconds);
        EXPECT_EQ(got.timeZone, want.timeZone);
        EXPECT_EQ(got.filePath, want.filePath);
        EXPECT_EQ(got.label, want.label);
        EXPECT_EQ(got.probability, want.probability);
        EXPECT_EQ(got.manualLabel, want.manualLabel);
        if (i > 0 && read.rows[i - 1].recordingTime == got.recordingTime) {
            EXPECT_LT(read.rows[i - 1].id, got.id);
        }
    }

    const LibrarySelection selection = readLibrarySelection(file, {});
    ASSERT_EQ(selection.recordings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ImportedRecording& want = expected[i].first;
        const Recording& got = selection.recordings[i];
        SCOPED_TRACE("selected row " + std::to_string(i));
        EXPECT_EQ(got.recordingTime, want.recordingTime);
        EXPECT_EQ(selection.labels.name(got.label), want.label);
        EXPECT_EQ(got.hasProbability(), want.probability.has_value());
        if (want.probability) {
            EXPECT_EQ(got.probability, static_cast<float>(*want.probability));
        }
        EXPECT_EQ(got.manualLabel, want.manualLabel);
    }
    ASSERT_EQ(selection.sessions.size(), 2u);
    EXPECT_EQ(selection.sessions[0].recordingCount, static_cast<std::int64_t>(first.size()));
    EXPECT_EQ(selection.sessions[1].recordingCount, static_cast<std::int64_t>(second.size()));
}

TEST_P(LibraryTest, SessionNamesAreUniqueAndAnImportMayJoinTheSessionOfItsName) {
    RecordingLibrary library = RecordingLibrary::create(file);
    const auto pond = library.importRecordings(NewSession{"Pond"}, night(kJune21, 2));
    ASSERT_TRUE(pond);
    // A night of its own: the same recording again would be skipped as already stored.
    ASSERT_TRUE(library.importRecordings(NewSession{"Edge"}, night(kJune21 + 86400, 1)));
    const std::string before = everyRow(library);
    const auto expectTaken = [](const auto& change) {
        try {
            change();
            ADD_FAILURE() << "a second session named \"Pond\" was made";
        } catch (const LibraryError& error) {
            EXPECT_NE(std::string(error.what()).find("A session named \"Pond\" already exists"),
                      std::string::npos)
                << error.what();
        }
    };
    expectTaken([&] { library.importRecordings(NewSession{"Pond"}, night(kJune21, 3)); });
    LibrarySession edge = library.sessions().rows.at(0).name == "Edge"
                              ? library.sessions().rows.at(0)
                              : library.sessions().rows.at(1);
    edge.name = "Pond";
    expectTaken([&] { library.updateSession(edge); });
    EXPECT_EQ(everyRow(library), before);
    // A change to a session someone else has removed is a failure, not a quiet nothing.
    LibrarySession gone = edge;
    gone.id = 999;
    gone.name = "Gone";
    EXPECT_THROW(library.updateSession(gone), LibraryError);
    EXPECT_EQ(everyRow(library), before);

    NewSession joining{"Pond"};
    joining.joinExisting = true;
    const auto joined = library.importRecordings(joining, night(kJune21 + 3600, 3));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->sessionId, pond->sessionId);
    EXPECT_EQ(library.recordings({pond->sessionId}).rows.size(), 5u);
    EXPECT_EQ(library.sessions().rows.size(), 2u);
}

// Importing the same files again adds nothing, wherever they went before.
TEST_P(LibraryTest, AnImportSkipsRecordingsTheLibraryHoldsAlready) {
    RecordingLibrary library = RecordingLibrary::create(file);
    const std::vector<ImportedRecording> first = {
        {kJune21, 7200, "Europe/Berlin", "/a/one \"1\", {x}\\.wav"},  // marks of a list
        {kJune21 + 60, 7200, "Europe/Berlin", "/a/two.wav"},
        {kJune21 + 120, 7200, "", ""}};
    const auto pond = library.importRecordings(NewSession{"Pond"}, first);
    ASSERT_TRUE(pond);
    EXPECT_EQ(pond->imported, 3u);
    EXPECT_TRUE(pond->alreadyStored.empty());
    const std::string before = everyRow(library);

    // Into a new session: nothing is new, so no empty session is made.
    const auto again = library.importRecordings(NewSession{"Again"}, {first[0], first[1]});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sessionId, 0);
    EXPECT_EQ(again->imported, 0u);
    EXPECT_EQ(again->alreadyStored, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(everyRow(library), before);
    // Nor under a name that is taken: nothing new is told so, not refused for the name.
    const auto samePond = library.importRecordings(NewSession{"Pond"}, {first[0], first[1]});
    ASSERT_TRUE(samePond);
    EXPECT_EQ(samePond->imported, 0u);
    EXPECT_EQ(everyRow(library), before);

    // Into the same session: a time without a file and a file of that name from another folder
    // at that time are there already; only the new one goes in.
    const std::vector<ImportedRecording> more = {
        first[2],
        {kJune21 + 60, 7200, "Europe/Berlin", "/b/two.wav"},
        {kJune21 + 180, 7200, "Europe/Berlin", "/a/three.wav"}};
    const auto added = library.importRecordings(pond->sessionId, more);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->alreadyStored, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(added->imported, 1u);
    EXPECT_EQ(library.recordings({pond->sessionId}).rows.size(), 4u);

    // Joining the session of its name, the import is checked against that session.
    NewSession joining{"Pond"};
    joining.joinExisting = true;
    const auto joined = library.importRecordings(joining, {more[0], more[2]});
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->sessionId, pond->sessionId);
    EXPECT_EQ(joined->alreadyStored, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(library.sessions().rows.size(), 1u);
    EXPECT_EQ(library.recordings({pond->sessionId}).rows.size(), 4u);

    // Among many recordings of another folder, whether the paths an import brings lie close
    // together or far apart, exactly those held already are skipped.
    std::vector<ImportedRecording> crowd;
    for (int i = 10; i < 30; ++i) {
        crowd.push_back(
            {kJune21 + 60.0 * i, 7200, "Europe/Berlin", "/c/" + std::to_string(i) + ".wav"});
    }
    library.importRecordings(NewSession{"Crowd"}, crowd);
    const auto at = [](const char* path) {
        return ImportedRecording{kJune21, 7200, "Europe/Berlin", path};
    };
    const struct {
        std::vector<ImportedRecording> batch;
        std::vector<std::size_t> held;
    } cases[] = {
        {{at("/b/x.wav"), crowd[5], at("/d/y.wav")}, {1}},
        {{crowd[18], crowd[19], at("/c/30.wav")}, {0, 1}},
        {{at("/c/1.wav"), at("/c/3.wav")}, {}},
    };
    int made = 0;
    for (const auto& c : cases) {
        const auto edges =
            library.importRecordings(NewSession{"Edges " + std::to_string(made++)}, c.batch);
        ASSERT_TRUE(edges);
        EXPECT_EQ(edges->alreadyStored, c.held);
        EXPECT_EQ(edges->imported, c.batch.size() - c.held.size());
    }
}

// Two people edit one session: the second edit, made from what was read before the first, is
// refused rather than silently undoing the first; an edit of a removed session fails too.
TEST_P(LibraryTest, AnEditDoesNotOverwriteAChangeMadeMeanwhile) {
    RecordingLibrary library = RecordingLibrary::create(file);
    ASSERT_TRUE(
        library.importRecordings(NewSession{"Pond", {}, 49.6, 11.05, ""}, night(kJune21, 2)));
    const LibrarySession read = library.sessions().rows.at(0);
    RecordingLibrary other = RecordingLibrary::open(file);
    LibrarySession noted = read;
    noted.notes = "windy";
    other.updateSession(read, noted);
    const std::string changed = everyRow(library);

    LibrarySession renamed = read;
    renamed.name = "Pond east";
    const auto expectRefused = [&](const LibrarySession& from, const LibrarySession& to,
                                   const std::string& why) {
        try {
            library.updateSession(from, to);
            ADD_FAILURE() << "changed";
        } catch (const LibraryError& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    };
    expectRefused(read, renamed, "someone has changed it meanwhile");
    EXPECT_EQ(everyRow(library), changed);

    // Read again, the edit goes through and back.
    const LibrarySession now = library.sessions().rows.at(0);
    LibrarySession renamedNow = now;
    renamedNow.name = "Pond east";
    library.updateSession(now, renamedNow);
    EXPECT_EQ(library.sessions().rows.at(0).name, "Pond east");
    EXPECT_EQ(library.sessions().rows.at(0).notes, "windy");
    other.removeSessions({read.id});
    expectRefused(renamedNow, now, "someone has removed it meanwhile");
    EXPECT_TRUE(library.sessions().rows.empty());
}

// Two programs import at the same moment, both into a session of the same new name and each
// into one of its own: every recording of both is there once, in one session of that name.
TEST_P(LibraryTest, TwoProcessesImportingAtOnceBothLandWhole) {
    constexpr int kEach = 20'000;
    RecordingLibrary::create(file);
    // Files of their own for each session, which an import would otherwise skip as stored.
    const auto recordingsOf = [](int writer, const std::string& session) {
        std::vector<ImportedRecording> recordings;
        for (int i = 0; i < kEach; ++i) {
            recordings.push_back(
                {kJune21 + 10.0 * i + writer, 7200, "Europe/Berlin",
                 session + "/" + std::to_string(writer) + "/" + std::to_string(i) + ".wav",
                 "PIPPIP", 0.5 + writer * 0.25, false});
        }
        return recordings;
    };
    const std::vector<int> statuses =
        importingAtOnce(file, [&](RecordingLibrary& library, int writer) {
            NewSession shared{"Shared"};
            shared.joinExisting = true;
            const auto both = library.importRecordings(shared, recordingsOf(writer, "Shared"));
            const auto own = library.importRecordings(NewSession{"Own " + std::to_string(writer)},
                                                      recordingsOf(writer, "Own"));
            return both && own && both->imported == kEach && own->imported == kEach ? 0 : 1;
        });
    EXPECT_EQ(statuses, (std::vector<int>{0, 0}));

    const RecordingLibrary library = RecordingLibrary::open(file);
    std::map<std::string, std::int64_t> sessionIds;
    for (const LibrarySession& session : library.sessions().rows) {
        EXPECT_TRUE(sessionIds.emplace(session.name, session.id).second) << session.name;
    }
    ASSERT_EQ(sessionIds.size(), 3u);
    const auto expectHolds = [&](const std::string& session, const std::vector<int>& from) {
        std::map<std::string, LibraryRecording> rows;
        for (const LibraryRecording& row : library.recordings({sessionIds.at(session)}).rows) {
            EXPECT_TRUE(rows.emplace(row.filePath, row).second) << "twice: " << row.filePath;
        }
        EXPECT_EQ(rows.size(), from.size() * kEach) << session;
        for (const int writer : from) {
            for (const ImportedRecording& wanted :
                 recordingsOf(writer, session == "Shared" ? "Shared" : "Own")) {
                const auto found = rows.find(wanted.filePath);
                ASSERT_NE(found, rows.end()) << session << " lost " << wanted.filePath;
                EXPECT_EQ(found->second.recordingTime, wanted.recordingTime);
                EXPECT_EQ(found->second.label, wanted.label);
                EXPECT_EQ(found->second.probability, wanted.probability);
            }
        }
    };
    expectHolds("Shared", {0, 1});
    expectHolds("Own 0", {0});
    expectHolds("Own 1", {1});
}

// Two programs import the same files at the same moment, each into a new session of its own: the
// files are stored once, and the import that comes second finds them there and makes no session.
TEST_P(LibraryTest, TwoProcessesImportingTheSameFilesAtOnceStoreThemOnce) {
    constexpr int kFiles = 20'000;
    RecordingLibrary::create(file);
    std::vector<ImportedRecording> files;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back({kJune21 + 10.0 * i, 7200, "Europe/Berlin",
                         "/night/" + std::to_string(i) + ".wav", "NYCNOC", 0.75, false});
    }
    constexpr int kStoredAll = 10;
    constexpr int kFoundAllStored = 20;
    std::vector<int> statuses = importingAtOnce(file, [&](RecordingLibrary& library, int importer) {
        const auto summary =
            library.importRecordings(NewSession{"Own " + std::to_string(importer)}, files);
        if (!summary) {
            return 1;
        }
        if (summary->imported == kFiles && summary->alreadyStored.empty() &&
            summary->sessionId != 0) {
            return kStoredAll;
        }
        const bool foundAll = summary->imported == 0 && summary->sessionId == 0 &&
                              summary->alreadyStored.size() == files.size();
        return foundAll ? kFoundAllStored : 2;
    });
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{kStoredAll, kFoundAllStored}));

    const RecordingLibrary library = RecordingLibrary::open(file);
    const std::vector<LibrarySession> sessions = library.sessions().rows;
    ASSERT_EQ(sessions.size(), 1u);
    std::map<std::string, LibraryRecording> rows;
    for (const LibraryRecording& row : library.recordings({sessions[0].id}).rows) {
        EXPECT_TRUE(rows.emplace(row.filePath, row).second) << "twice: " << row.filePath;
    }
    EXPECT_EQ(rows.size(), files.size());
    for (const ImportedRecording& wanted : files) {
        const auto found = rows.find(wanted.filePath);
        ASSERT_NE(found, rows.end()) << "lost " << wanted.filePath;
        EXPECT_EQ(found->second.recordingTime, wanted.recordingTime);
        EXPECT_EQ(found->second.label, wanted.label);
    }
}

// A process killed in the middle of an import (the machine's plug pulled, `kill -9`) leaves no
// row of it: not the new session, not the recordings written so far.
TEST_P(LibraryTest, AnImportKilledHalfwayLeavesNoRowOfIt) {
    {
        RecordingLibrary library = RecordingLibrary::create(file);
        ASSERT_TRUE(library.importRecordings(NewSession{"Kept"}, night(kJune21, 2)));
    }
    const std::string before = everyRow(RecordingLibrary::open(file));
    const pid_t importer = inChild([&] {
        RecordingLibrary library = RecordingLibrary::open(file);
        library.importRecordings(NewSession{"Killed"}, night(kJune21, 200'000), {},
                                 [](std::size_t done) {
                                     if (done >= 100'000) {
                                         ::raise(SIGKILL);
                                     }
                                 });
        return 0;
    });
    EXPECT_EQ(waitFor(importer), -SIGKILL);
    EXPECT_EQ(everyRow(RecordingLibrary::open(file)), before);
}

// The library stores text as UTF-8 without NUL, which is all a server's text holds: anything else
// is refused before it is written, naming the recording, on both backends alike. A session's
// name is never blank.
TEST_P(LibraryTest, TextThatIsNoUtf8AndBlankSessionNamesAreRefusedUnchanged) {
    using namespace std::string_literals;
    RecordingLibrary library = RecordingLibrary::create(file);
    ASSERT_TRUE(library.importRecordings(NewSession{"Kept"}, night(kJune21, 1)));
    const std::string rowsBefore = everyRow(library);
    using Spoil = std::function<void(std::vector<ImportedRecording>&, NewSession&)>;
    const struct {
        const char* name;
        Spoil spoil;
        std::string refusal;
    } cases[] = {
        {"a Latin-1 label", [](auto& r, auto&) { r[1].label = "Myotis \xB0"; },
         "the label of recording 2 (\"r.wav\") is not UTF-8 text"},
        {"a NUL in a label", [](auto& r, auto&) { r[0].label = "MYO\0TIS"s; },
         "the label of recording 1 (\"r.wav\") is not UTF-8 text"},
        {"a file name in Latin-1", [](auto& r, auto&) { r[1].filePath = "/card/\xE9t\xE9.wav"; },
         "the file path of recording 2 is not UTF-8 text"},
        {"a session name", [](auto&, auto& s) { s.name = "Etang \xE9t\xE9"; },
         "the session name is not UTF-8 text"},
        {"notes", [](auto&, auto& s) { s.notes = "a\0b"s; }, "the notes of the session"},
        {"an empty session name", [](auto&, auto& s) { s.name.clear(); },
         "a session needs a name that is not blank"},
        {"a blank session name", [](auto&, auto& s) { s.name = " \t\r\n"; },
         "a session needs a name that is not blank"},
    };
    for (const auto& c : cases) {
        std::vector<ImportedRecording> recordings = night(kJune21 + 3600, 2);
        NewSession session{"New"};
        c.spoil(recordings, session);
        try {
            library.importRecordings(session, recordings);
            ADD_FAILURE() << c.name << " was stored";
        } catch (const LibraryError& error) {
            EXPECT_THAT(error.what(), ::testing::StartsWith("Nothing was imported: ")) << c.name;
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.refusal)) << c.name;
        }
    }
    LibrarySession renamed = library.sessions().rows.at(0);
    renamed.name = "  ";
    EXPECT_THROW(library.updateSession(renamed), LibraryError);
    EXPECT_THROW(library.updateSession(library.sessions().rows.at(0), renamed), LibraryError);
    EXPECT_EQ(everyRow(RecordingLibrary::open(file)), rowsBefore);
}

// A library an older Vane wrote may hold raw bytes; a copy names the row, not a server's "invalid
// byte sequence", and leaves nothing behind.
TEST_P(LibraryTest, ACopyNamesTheRowThatHoldsNoUtf8Text) {
    const std::filesystem::path old = folder / "old.vanelib";
    RecordingLibrary::create(old).importRecordings(NewSession{"Pond"}, night(kJune21, 3));
    rawSql(old, "UPDATE recordings SET label = CAST(X'4D594FB0' AS TEXT) WHERE id = 2;");
    try {
        copyLibrary(old, file);
        ADD_FAILURE() << "copied";
    } catch (const LibraryError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("Nothing was copied: the label of recording 2 of session "
                                         "\"Pond\" (1) of \"" +
                                         old.string() + "\" is not UTF-8 text (\"MYO\\xb0\")"));
    }
    if (onSqlite()) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  1);
    } else {
        EXPECT_TRUE(RecordingLibrary::open(file).sessions().rows.empty());
    }
}

// What a server's database may hold besides a library, and who may open it how.
class ServerLibraryTest : public LibraryTest {};

TEST_P(ServerLibraryTest, AnEmptyDatabaseBecomesALibraryAndOthersAreRefusedUnchanged) {
    RecordingLibrary::open(file).importRecordings(NewSession{"Pond"}, night(kJune21, 1));
    EXPECT_EQ(RecordingLibrary::open(file).sessions().rows.size(), 1u);
    const auto expectRefused = [&](const std::string& why) {
        try {
            RecordingLibrary::open(file);
            ADD_FAILURE() << "opened";
        } catch (const LibraryError& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    };
    try {
        RecordingLibrary::create(file);
        ADD_FAILURE() << "made twice";
    } catch (const LibraryError& error) {
        EXPECT_NE(std::string(error.what()).find("already holds a library"), std::string::npos);
    }
    place->connect().execute("UPDATE vane_library SET version = 99");
    expectRefused("newer version of Vane");
    place->connect().execute("DROP TABLE vane_library");
    expectRefused("is not a Vane library (its database holds other tables, such as");
    EXPECT_EQ(place->connect().run("SELECT COUNT(*) FROM recordings").text(0, 0), "1");

    const std::string withPassword =
        "postgresql://vane:secret@" + file.string().substr(std::string("postgresql://").size());
    try {
        RecordingLibrary::open(withPassword);
        ADD_FAILURE() << "a password was taken from the URL";
    } catch (const LibraryError& error) {
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("password file"), std::string::npos);
    }
    // No server there: one line saying so, as every problem is shown.
    try {
        RecordingLibrary::open("postgresql://vane@/bats?host=/nonexistent");
        ADD_FAILURE() << "opened";
    } catch (const LibraryError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot be opened: connection to server"),
                  std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
}

// Tables the search path does not show are still the database's: another program's are not taken
// for an empty database, and a library there is found through the URL, not made again beside it.
TEST_P(ServerLibraryTest, TablesOutsideTheSearchPathAreNotOverlooked) {
    const auto expectRefused = [](const std::string& location, const std::string& why) {
        try {
            RecordingLibrary::open(location);
            ADD_FAILURE() << "opened";
        } catch (const LibraryError& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    };
    const auto inSchema = [this](const std::string& schema) {
        return file.string() + (file.string().find('?') == std::string::npos ? "?" : "&") +
               "options=-csearch_path%3D" + schema;
    };
    place->connect().execute("CREATE SCHEMA survey; CREATE TABLE survey.sites (id integer)");
    expectRefused(file, "its database holds other tables, such as \"survey.sites\"");
    place->connect().execute("DROP SCHEMA survey CASCADE; CREATE SCHEMA bats");
    expectRefused(inSchema("nowhere"), "has no schema on its search path");
    RecordingLibrary::open(inSchema("bats"))
        .importRecordings(NewSession{"Pond"}, night(kJune21, 1));
    expectRefused(file,
                  "holds a Vane library in the schema \"bats\", which its search path does "
                  "not name. Name it in the URL, as ?options=-csearch_path%3Dbats");
    EXPECT_EQ(RecordingLibrary::open(inSchema("bats")).sessions().rows.size(), 1u);
    EXPECT_EQ(place->connect()
                  .run("SELECT COUNT(*) FROM pg_tables WHERE schemaname <> 'bats' AND schemaname "
                       "NOT IN ('pg_catalog', 'information_schema')")
                  .text(0, 0),
              "0");
}

// A library of the first version, with two sessions of one name from before names were unique.
TEST_P(ServerLibraryTest, MigratesAnOlderLibraryForwardKeepingItsData) {
    place->connect().execute(
        "CREATE TABLE vane_library (application text NOT NULL, version integer NOT NULL);"
        "INSERT INTO vane_library VALUES ('Vane', 1);"
        "CREATE TABLE sessions (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, name "
        "text NOT NULL, sample_date double precision NOT NULL, latitude double precision, "
        "longitude double precision);"
        "CREATE TABLE recordings (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "session_id bigint NOT NULL REFERENCES sessions(id) ON DELETE CASCADE, recording_time "
        "double precision NOT NULL, utc_offset integer NOT NULL, file_path text);"
        "CREATE INDEX recordings_by_time ON recordings(recording_time);"
        "CREATE INDEX recordings_by_session ON recordings(session_id, recording_time);"
        "INSERT INTO sessions (name, sample_date, latitude, longitude) VALUES "
        "('Old', 0, 49.6, 11.05), ('Old', 10, NULL, NULL);"
        "INSERT INTO recordings (session_id, recording_time, utc_offset) VALUES "
        "(1, 1340305380, 7200), (2, 1340305440, 7200);");
    RecordingLibrary library = RecordingLibrary::open(file);
    const std::vector<LibrarySession> sessions = library.sessions().rows;
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].name, "Old");
    EXPECT_EQ(sessions[1].name, "Old (2)");
    EXPECT_EQ(sessions[0].latitude, 49.6);
    EXPECT_EQ(library.recordings({1, 2}).rows.size(), 2u);
    EXPECT_EQ(library.recordings({1}).rows[0].timeZone, "");
    LibrarySession session = sessions[0];
    session.notes = "migrated";
    library.updateSession(session);
    library.removeSessions({1});
    EXPECT_TRUE(library.recordings({1}).rows.empty());
    EXPECT_EQ(RecordingLibrary::open(file).sessions().rows.size(), 1u);
}

// A library started alone in a file goes to the server and comes back the same, row by row.
// Whatever program writes to the server, every recording belongs to a session: a row naming
// none is refused, and a session removed or emptied takes its recordings with it.
TEST_P(ServerLibraryTest, EveryRecordingBelongsToASessionWhoeverWrites) {
    struct Case {
        const char* sql;
        bool refused;
        int recordingsLeft;
    };
    const Case cases[] = {
        {"INSERT INTO recordings (session_id, recording_time, utc_offset) "
         "SELECT MAX(id) + 1, 0, 0 FROM sessions",
         true, 2},
        {"UPDATE recordings SET session_id = session_id + 1000", true, 2},
        {"UPDATE sessions SET id = id + 1000", true, 2},
        {"UPDATE sessions SET name = 'Renamed'", false, 2},
        {"INSERT INTO recordings (session_id, recording_time, utc_offset) "
         "SELECT id, 0, 0 FROM sessions",
         false, 3},
        {"DELETE FROM sessions", false, 0},
        {"TRUNCATE sessions", false, 0},
    };
    RecordingLibrary::open(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        runSql("DELETE FROM recordings; DELETE FROM sessions;");
        RecordingLibrary::open(file).importRecordings(NewSession{"Pond"}, night(kJune21, 2));
        bool refused = false;
        try {
            runSql(c.sql);
        } catch (const PostgresError& error) {
            refused = true;
            EXPECT_EQ(error.state(), "23503") << error.what();
        }
        EXPECT_EQ(refused, c.refused);
        library::PostgresConnection server = place->connect();
        EXPECT_EQ(server.run("SELECT COUNT(*) FROM recordings").text(0, 0),
                  std::to_string(c.recordingsLeft));
        EXPECT_EQ(server
                      .run("SELECT COUNT(*) FROM recordings r WHERE NOT EXISTS "
                           "(SELECT 1 FROM sessions s WHERE s.id = r.session_id)")
                      .text(0, 0),
                  "0");
    }
}

// An import that finds another under way says it waits, and may be stopped while it waits;
// once the other ends, it lands.
TEST_P(ServerLibraryTest, AnImportWaitingForAnotherSaysSoAndCanBeStopped) {
    RecordingLibrary::open(file);
    for (const bool stopWhileWaiting : {true, false}) {
        SCOPED_TRACE(stopWhileWaiting ? "stopped while waiting" : "its turn comes");
        // Another program's import under way: it holds the imports' turn.
        library::PostgresConnection other = place->connect();
        other.execute("SELECT pg_advisory_lock(1447120453, 1)");
        std::atomic<int> told{0};
        std::stop_source stop;
        std::optional<ImportSummary> summary;
        std::thread importing([&] {
            RecordingLibrary library = RecordingLibrary::open(file);
            summary = library.importRecordings(NewSession{"Dune 3"}, night(kJune21, 2),
                                               stop.get_token(), {}, [&told] { ++told; });
        });
        for (int tries = 0; told == 0 && tries < 500; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(told, 1);
        if (stopWhileWaiting) {
            stop.request_stop();
        } else {
            other.execute("SELECT pg_advisory_unlock(1447120453, 1)");
        }
        importing.join();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(summary.has_value(), !stopWhileWaiting);
        EXPECT_EQ(RecordingLibrary::open(file).sessions().rows.size(), stopWhileWaiting ? 0u : 1u);
    }
}

// A team's database, owned by the team's role: whoever opens it first, every member may import
// into the library, read it and change it.
TEST_P(ServerLibraryTest, ATeamLibraryIsEveryMembersWhoeverMadeIt) {
    const std::string suffix = std::to_string(::getpid());
    const std::string team = "vane_team_" + suffix;
    const std::string anna = "vane_anna_" + suffix;
    const std::string ben = "vane_ben_" + suffix;
    const PostgresResult who = place->connect().run("SELECT current_database(), current_user");
    const std::string database = who.text(0, 0);
    const std::string admin = who.text(0, 1);
    const auto as = [&](const std::string& user) {
        return vane::testing::withUser(file.string(), user);
    };
    place->connect().execute("CREATE ROLE " + team + "; CREATE ROLE " + anna + " LOGIN IN ROLE " +
                             team + "; CREATE ROLE " + ben + " LOGIN IN ROLE " + team +
                             "; ALTER DATABASE " + database + " OWNER TO " + team);
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        place->connect().execute("ALTER DATABASE " + database + " OWNER TO " + admin +
                                 "; DROP OWNED BY " + team + ", " + anna + ", " + ben +
                                 "; DROP ROLE " + anna + ", " + ben + ", " + team);
    }};

    RecordingLibrary::open(as(anna)).importRecordings(NewSession{"Dune 3"}, night(kJune21, 2));
    RecordingLibrary library = RecordingLibrary::open(as(ben));
    library.importRecordings(NewSession{"Dune 4"}, night(kJune21 + 86400, 1));
    const std::vector<LibrarySession> sessions = library.sessions().rows;
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(library.recordings({sessions[0].id, sessions[1].id}).rows.size(), 3u);
    library.removeSessions({sessions[0].id});
    EXPECT_EQ(RecordingLibrary::open(as(anna)).sessions().rows.size(), 1u);
    EXPECT_EQ(place->connect()
                  .run("SELECT DISTINCT pg_get_userbyid(relowner) FROM pg_class WHERE relname IN "
                       "('vane_library', 'sessions', 'recordings')")
                  .text(0, 0),
              team);
}

// A read of several sessions takes a second connection when it can; a user whose connections
// are all in use reads the same rows, in the same order, over the one connection it has.
TEST_P(ServerLibraryTest, AReadWithoutASecondConnectionComesBackTheSame) {
    const std::string alone = "vane_alone_" + std::to_string(::getpid());
    const PostgresResult who = place->connect().run("SELECT current_database(), current_user");
    const std::string database = who.text(0, 0);
    const std::string admin = who.text(0, 1);
    place->connect().execute("CREATE ROLE " + alone + " LOGIN CONNECTION LIMIT 1; ALTER DATABASE " +
                             database + " OWNER TO " + alone);
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        place->connect().execute("ALTER DATABASE " + database + " OWNER TO " + admin +
                                 "; DROP OWNED BY " + alone + "; DROP ROLE " + alone);
    }};
    const std::string asAlone = vane::testing::withUser(file.string(), alone);

    std::vector<LibraryRecording> limited;
    {
        RecordingLibrary library = RecordingLibrary::open(asAlone);
        std::vector<ImportedRecording> first = night(kJune21, 3);
        std::vector<ImportedRecording> second = night(kJune21 + 30, 3);
        std::vector<ImportedRecording> third = night(kJune21 + 15, 2);
        for (ImportedRecording& recording : second) {
            recording.filePath = "b.wav";
        }
        for (ImportedRecording& recording : third) {
            recording.filePath = "c.wav";
        }
        second[2].recordingTime = kJune21;  // a time both sessions share, across the two halves
        library.importRecordings(NewSession{"A"}, first);
        library.importRecordings(NewSession{"B"}, second);
        library.importRecordings(NewSession{"C"}, third);
        const std::vector<LibrarySession> sessions = library.sessions().rows;
        ASSERT_EQ(sessions.size(), 3u);
        limited = library.recordings({sessions[0].id, sessions[1].id, sessions[2].id}).rows;
    }
    const RecordingLibrary asAdmin = RecordingLibrary::open(file);
    const std::vector<LibrarySession> sessions = asAdmin.sessions().rows;
    const std::vector<LibraryRecording> full =
        asAdmin.recordings({sessions[0].id, sessions[1].id, sessions[2].id}).rows;
    ASSERT_EQ(limited.size(), 8u);
    ASSERT_EQ(full.size(), limited.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(full[i].id, limited[i].id) << i;
        EXPECT_EQ(full[i].recordingTime, limited[i].recordingTime) << i;
        if (i > 0) {
            EXPECT_TRUE(
                full[i - 1].recordingTime < full[i].recordingTime ||
                (full[i - 1].recordingTime == full[i].recordingTime && full[i - 1].id < full[i].id))
                << i;
        }
    }
    EXPECT_EQ(readLibrarySelection(asAlone, {}).recordings.size(), 8u);
}

TEST_P(ServerLibraryTest, CopiesAWholeLibraryToTheServerAndBack) {
    const std::filesystem::path alone = folder / "alone.vanelib";
    {
        RecordingLibrary library = RecordingLibrary::create(alone);
        std::vector<ImportedRecording> labelled = night(kJune21, 3);
        labelled[0].label = "NYCNOC";
        labelled[0].probability = 0.75;
        labelled[1].label = "PIPPIP";
        labelled[1].manualLabel = true;
        library.importRecordings(NewSession{"Edge", std::nullopt, 49.6, 11.05, "windy"}, labelled);
        library.importRecordings(NewSession{"Pond"}, night(kJune21 + 86400, 2));
        library.importRecordings(NewSession{"Empty", 0.0}, {});
    }
    const std::string original = everyRowByName(RecordingLibrary::open(alone));
    const CopySummary there = copyLibrary(alone, file);
    EXPECT_EQ(there.sessions, 3u);
    EXPECT_EQ(there.recordings, 5u);
    EXPECT_EQ(everyRowByName(RecordingLibrary::open(file)), original);

    const std::filesystem::path back = folder / "back.vanelib";
    copyLibrary(file, back);
    EXPECT_EQ(everyRowByName(RecordingLibrary::open(back)), original);
    EXPECT_FALSE(std::filesystem::exists(folder / "back.vanelib.part"));

    // Never into a library that holds something: the server's now has sessions, the file exists.
    EXPECT_THROW(copyLibrary(alone, file), LibraryError);
    EXPECT_THROW(copyLibrary(file, back), LibraryError);
    EXPECT_EQ(everyRowByName(RecordingLibrary::open(file)), original);
    EXPECT_EQ(everyRowByName(RecordingLibrary::open(back)), original);
}

// The one rule for what names a server and what a file, and how a failed read is told of either.
TEST(LibraryLocationTest, ServersAreNamedByTheirUrlsAndEverythingElseIsAFile) {
    const std::filesystem::path existing = vane::testing::uniqueTempPath("there.vanelib");
    std::ofstream(existing) << "";
    const struct {
        std::string named;
        bool onServer;
        bool missingFile;
    } cases[] = {
        {"postgresql://me@server/bats", true, false},
        {"postgres://me@server/bats", true, false},
        {"postgresql:/bats", false, true},
        {"POSTGRESQL://server/bats", false, true},
        {"bats/postgresql://x", false, true},
        {existing.string(), false, false},
        {vane::testing::uniqueTempPath("new.vanelib").string(), false, true},
    };
    for (const auto& c : cases) {
        const LibraryLocation location(c.named);
        EXPECT_EQ(location.onServer(), c.onServer) << c.named;
        EXPECT_EQ(location.isMissingFile(), c.missingFile) << c.named;
        EXPECT_EQ(location.text(), c.named);
        EXPECT_EQ(location.quoted(), "\"" + c.named + "\"");
    }
}

// A password typed into a server's URL is refused; the messages about it must not repeat it.
TEST(LibraryLocationTest, APasswordInAUrlIsNeverShown) {
    const struct {
        std::string named;
        std::string shown;
    } cases[] = {
        {"postgresql://vane:s3cr@t@server/bats", "postgresql://vane:***@server/bats"},
        {"postgres://vane:pw@server:5432/bats?sslmode=require",
         "postgres://vane:***@server:5432/bats?sslmode=require"},
        {"postgresql://vane@server/bats?password=pw&sslmode=require",
         "postgresql://vane@server/bats?password=***&sslmode=require"},
        {"postgresql:///bats?host=/run&password=pw", "postgresql:///bats?host=/run&password=***"},
        {"postgresql://vane@server/bats?oldpassword=x",
         "postgresql://vane@server/bats?oldpassword=x"},
        {"postgresql://vane@server/b:a@ts", "postgresql://vane@server/b:a@ts"},
        {"/data/vane:pw@bats.vanelib", "/data/vane:pw@bats.vanelib"},
    };
    for (const auto& c : cases) {
        const LibraryLocation location(c.named);
        EXPECT_EQ(location.shown(), c.shown) << c.named;
        EXPECT_EQ(location.text(), c.named);
    }
    const LibraryLocation withPassword("postgresql://vane:s3cret@/bats?host=/nonexistent");
    const Outcome<int> refused =
        readLibrary(withPassword, [&] { return RecordingLibrary::open(withPassword), 0; });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message.find("s3cret"), std::string::npos) << refused.error().message;
    const LibraryLocation unreadable("postgresql://vane:s3cret@host:notaport:x/bats");
    const Outcome<int> unparsed =
        readLibrary(unreadable, [&] { return RecordingLibrary::open(unreadable), 0; });
    ASSERT_FALSE(unparsed);
    EXPECT_EQ(unparsed.error().message.find("s3cret"), std::string::npos)
        << unparsed.error().message;
}

TEST(LibraryLocationTest, AFailedReadIsOneProblemThatNamesTheLibrary) {
    const LibraryLocation location("/data/bats.vanelib");
    const Outcome<int> named = readLibrary(location, []() -> int {
        throw LibraryError("\"/data/bats.vanelib\" cannot be read: disk I/O error");
    });
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().kind, ProblemKind::library);
    EXPECT_EQ(named.error().message, "\"/data/bats.vanelib\" cannot be read: disk I/O error");
    const Outcome<int> unnamed =
        readLibrary(location, []() -> int { throw std::runtime_error("out of memory"); });
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error().message, "\"/data/bats.vanelib\" cannot be read: out of memory");
    EXPECT_EQ(*readLibrary(location, [] { return 7; }), 7);
}

INSTANTIATE_TEST_SUITE_P(Backends, LibraryTest,
                         ::testing::Values(vane::testing::LibraryBackend::Sqlite,
                                           vane::testing::LibraryBackend::Postgresql),
                         vane::testing::backendName);
INSTANTIATE_TEST_SUITE_P(Server, ServerLibraryTest,
                         ::testing::Values(vane::testing::LibraryBackend::Postgresql),
                         vane::testing::backendName);
INSTANTIATE_TEST_SUITE_P(File, SqliteLibraryTest,
                         ::testing::Values(vane::testing::LibraryBackend::Sqlite),
                         vane::testing::backendName);

}  // namespace
}  // namespace vane::library
