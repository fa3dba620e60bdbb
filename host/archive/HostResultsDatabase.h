#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "host/archive/HostRevision.h"
#include "host/archive/HostVisitRecord.h"
#include "host/platform/HostErrors.h"
#include "host/platform/HostExport.h"

class QSqlDatabase;
class QSqlQuery;

namespace orvex {

// The department's record of its visits, asset by asset, behind Qt SQL: an SQLite file of the
// technician's own, or a shared PostgreSQL database. One schema for both, brought up to date by
// numbered migrations when it is opened. Every failure raises kErrDatabase with what went wrong
// and where; nothing is changed by a store that fails.
//
// Rows are only ever added. A visit stored again after a change is a new revision of it, and every
// revision is sealed in a chain (HostRevision), so what was stored can be proven whole or shown
// where it was changed.
class ORVEX_HOST_EXPORT HostResultsDatabase {
public:
    static constexpr int32_t kErrDatabase = HostErrors::kDatabase;
    // The schema this build reads and writes.
    static constexpr int kSchemaVersion = 4;
    // The first schema that keeps test intervals; a reader takes the one before as well.
    static constexpr int kIntervalsVersion = 3;
    // The first that tells an interval set by hand from one a procedure gave.
    static constexpr int kIntervalSourcesVersion = 4;
    // An asset's test interval in months unless one is set, and the longest one set (50 years).
    static constexpr int kDefaultInterval = 12;
    static constexpr int kLongestInterval = HostSequence::kLongestInterval;

    // New: the visit's first revision; Revised: a further one; AlreadyThere: its newest revision
    // holds this content already.
    enum class Stored { New, Revised, AlreadyThere };
    // A reader opens the database read-only (SQLite's read-only mode, a PostgreSQL session whose
    // transactions are read-only, so a role with SELECT alone reads), runs no migration and creates
    // nothing: where there is no database yet it finds no visits.
    enum class Access { Write, Read };
    struct Visit {
        HostVisitRecord record;
        QString file;
        HostRevision revision;
        // The rows no longer match the checksum the revision sealed.
        bool altered = false;
        // The revision's seal does not follow from the one stored before it: something before it
        // in the store was inserted, deleted, moved or changed.
        bool broken = false;
    };
    // Where the chain of seals does not hold, and why.
    struct Break {
        // The revision's place in the chain (from 1); 0 for rows no revision seals.
        qint64 position = 0;
        QString visit;
        int revision = 0;
        QString assetId;
        QString performed;
        QString what;
    };
    struct Verification {
        qint64 revisions = 0;
        qint64 visits = 0;
        QList<Break> breaks;
        // The newest revision: its seal stands for the whole store.
        HostRevision last;
        // The revision whose seal begins with the one asked for, with its asset and performed time.
        std::optional<Visit> sealed;
    };

    // An asset with its test interval and its newest complete (passed or failed) visit, read without
    // its tests: Judge() tells whether the store vouches for it.
    struct Due {
        QString assetId;
        int months = kDefaultInterval;
        // None was completed: last holds the asset id alone.
        bool visited = false;
        Visit last;
    };
    // A reading with a number judged against limits in the newest revision of a visit.
    struct Judged {
        QString assetId;
        int testId = 0;
        QString key;
        QString testName;
        QString description;
        QString unit;
        QString performed;
        double value = 0.0;
        QList<HostVisitRecord::Limit> limits;
        QString makeModel;
        QString location;
    };

    // "postgresql://user[:password]@host[:port]/name[?parameters]" (HostDatabaseUrl), "sqlite:PATH"
    // or a path. Empty: the location $ORVEX_DATABASE names, else $XDG_DATA_HOME/Orvex/results.sqlite
    // (created on first use).
    explicit HostResultsDatabase(const QString& url = {}, Access access = Access::Write);
    ~HostResultsDatabase();
    HostResultsDatabase(const HostResultsDatabase&) = delete;
    HostResultsDatabase& operator=(const HostResultsDatabase&) = delete;

    // Stores the visit, whose results are in the sequence file at file, as a revision of it;
    // command names what stored it ("run", "archive", "open"). A visit whose newest revision holds
    // the same content is left as it is. A file from before visits had an identity is the visit of
    // its path. A visit stored whose procedure names an interval gives it to the asset, unless the
    // asset's interval was set by hand (SetInterval).
    Stored Store(const HostVisitRecord& visit, const QString& file, const QString& command);
    // The asset's visits, each once as its newest revision, newest first; at most limit of them
    // when limit > 0; with a key, only those that hold a reading of that key.
    QList<Visit> History(const QString& assetId, int limit = 0, const QString& key = {});
    // Every revision of the visit, oldest first.
    QList<Visit> Revisions(const QString& visit);
    // Judges visits read without their whole record (Readings): altered and broken.
    void Judge(QList<Visit>& visits);
    // The newest revision of the visit when it holds this content; none when the visit was never
    // stored so.
    std::optional<HostRevision> Sealing(const HostVisitRecord& visit, const QString& file);
    // Walks the whole chain of seals and every stored row. seal: a seal as paper shows it, looked
    // up as well (HostRevision::Typed).
    Verification Verify(const QString& seal = {});
    // The newest visits (at most limit) of the asset performed before `before` (ISO 8601 in UTC, as
    // visits are stored) that hold the reading key of the test testId as a number, each with that one
    // test and reading alone: the points of a trend, in one query. The test is taken as a trend
    // takes it (the one at position, else the first of that test id); altered is not judged there.
    QList<Visit> Readings(const QString& assetId, int testId, int position, const QString& key,
                          const QString& before, int limit);
    // Sets the asset's test interval by hand (1 to kLongestInterval months): it holds over any a
    // procedure gives. An asset not stored yet is added.
    void SetInterval(const QString& assetId, int months);
    // Every asset, by id, with its interval (the newest set by hand, else the newest a procedure
    // gave, else the default) and newest complete visit: one query.
    QList<Due> Dues();
    // Every judged reading in each asset's newest visits (at most `newest` of them), ordered by
    // asset, test id, key and time, one at a time: one query, and neither memory nor time grows
    // with the length of a history.
    void EachJudged(int newest, const std::function<void(const Judged&)>& each);
    // Every asset's newest visits, at most limit of each, newest first, each as its newest revision
    // read without its tests (Judge() tells whether the store vouches for it), with how many visits
    // the asset has, counted up to countTo (or limit, the larger); by asset id, assets without visits
    // left out: one query.
    struct Recent {
        QString assetId;
        QList<Visit> visits;
        qint64 count = 0;
    };
    QList<Recent> RecentVisits(int limit, int countTo);
    // Where the database is, as a technician may be told (no password).
    const QString& Location() const { return m_location; }

    static QString DefaultUrl();
    // The identity a visit is stored under.
    static QString Identity(const HostVisitRecord& visit, const QString& file);

private:
    // Fills in the tests and readings of the visits keyed by their row ids, in one query.
    void ReadTests(QSqlDatabase& database, QHash<qint64, HostVisitRecord*>& records,
                   const QString& what) const;
    // The visits a query found (columns as kVisitColumns), their tests and readings, and whether each
    // is altered or after a break.
    QList<Visit> ReadVisits(QSqlDatabase& database, QSqlQuery& found, const QString& what) const;
    // The visit's newest revision, whole; none when it was never stored.
    std::optional<Visit> Newest(QSqlDatabase& database, const QString& visit) const;
    // Seals the visits no revision seals yet, in the order they were stored: what a database
    // from before the seals held.
    void SealStored(QSqlDatabase& database);
    // The newest seal, under the writer's lock; empty in a new chain.
    QString LastSeal(QSqlDatabase& database, const QString& what) const;
    QSqlDatabase Database() const;
    // Joins each asset `a` to the rows `newest` finds for it (one column, id; newest first, limited)
    // as `table alias`.
    QString EachAssetsNewest(const QString& newest, const QString& table, const QString& alias) const;
    void Migrate(QSqlDatabase& database);
    // Makes a new SQLite database whole beside its place and links it in: no process ever finds an
    // empty file there, so an empty one is a database that lost its content.
    void CreateSqliteFile();
    // The schema version stored, -1 without one; one newer than this program's raises.
    int StoredVersion(QSqlDatabase& database) const;
    // A reader's check that the schema is this program's; none there: no visits.
    void CheckSchema();
    // Begins a transaction that writers take one at a time.
    void BeginWriting(QSqlDatabase& database);
    static void RollBack(QSqlDatabase& database);
    // A statement that cannot be prepared (transactions, schema, settings).
    void Direct(QSqlDatabase& database, const QString& sql, const QString& what) const;
    [[noreturn]] void Fail(const QString& what, const QString& why) const;
    // SQLite's own check of every page; a damaged file raises, naming what it found.
    void CheckFile(QSqlDatabase& database) const;
    // The query's next row; a read that stops on an error (a damaged page) raises.
    bool Next(QSqlQuery& query, const QString& what) const;
    // Runs a prepared query; a failure raises, naming what was being done.
    void Run(QSqlQuery& query, const QString& what) const;
    // Prepares the statement, binds the values in order and runs it.
    QSqlQuery Run(QSqlDatabase& database, const QString& sql, const QVariantList& values,
                  const QString& what) const;

    QString m_connection;
    QString m_location;
    bool m_postgres = false;
    Access m_access = Access::Write;
    // A reader found no database, or one without the schema: it holds no visits.
    bool m_absent = false;
    // The schema version the database holds.
    int m_version = kSchemaVersion;
};

}  // namespace orvex
