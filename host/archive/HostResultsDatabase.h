#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/archive/HostVisitRecord.h"
#include "host/platform/HostExport.h"

class QSqlDatabase;
class QSqlQuery;

namespace orvex {

class IPlugIn;

// The department's record of its visits, asset by asset, behind Qt SQL: an SQLite file of the
// technician's own, or a shared PostgreSQL database. One schema for both, brought up to date by
// numbered migrations when it is opened. Every failure raises kErrDatabase with what went wrong
// and where; nothing is changed by a store that fails.
class ORVEX_HOST_EXPORT HostResultsDatabase {
public:
    static constexpr int32_t kErrDatabase = static_cast<int32_t>(0x8004A6E0u);
    // The schema this build reads and writes.
    static constexpr int kSchemaVersion = 1;

    enum class Stored { New, AlreadyThere };
    // A reader opens the database read-only (SQLite's read-only mode, a PostgreSQL session whose
    // transactions are read-only, so a role with SELECT alone reads), runs no migration and creates
    // nothing: where there is no database yet it finds no visits.
    enum class Access { Write, Read };
    struct Visit {
        HostVisitRecord record;
        QString file;
        QString archived;
        // The rows no longer match the checksum stored with them.
        bool altered = false;
    };

    // "postgresql://user[:password]@host[:port]/name", "sqlite:PATH" or a path. Empty: the
    // location $ORVEX_DATABASE names, else $XDG_DATA_HOME/Orvex/results.sqlite (created on first use).
    explicit HostResultsDatabase(const QString& url = {}, Access access = Access::Write);
    ~HostResultsDatabase();
    HostResultsDatabase(const HostResultsDatabase&) = delete;
    HostResultsDatabase& operator=(const HostResultsDatabase&) = delete;

    // Stores the visit, read from the sequence file at file; a visit already stored (the same
    // content) is left as it is.
    Stored Store(const HostVisitRecord& visit, const QString& file);
    // Stores the visit as the sequence file holds it, which is what archiving the file again finds
    // (a run's memory holds more digits than the file keeps). None: the file names no asset or no
    // test of it was performed, and there is nothing to keep.
    std::optional<Stored> StoreFile(std::shared_ptr<IPlugIn> plugIn, const QString& file);
    // The asset's visits, newest first; at most limit of them when limit > 0; with a key, only
    // those that hold a reading of that key.
    QList<Visit> History(const QString& assetId, int limit = 0, const QString& key = {});
    // The newest visits (at most limit) of the asset performed before `before` (ISO 8601 in UTC, as
    // visits are stored) that hold the reading key of the test testId as a number, each with that one
    // test and reading alone: the points of a trend, in one query. The test is taken as a trend
    // takes it (the one at position, else the first of that test id); altered is not judged there.
    QList<Visit> Readings(const QString& assetId, int testId, int position, const QString& key,
                          const QString& before, int limit);
    // Where the database is, as a technician may be told (no password).
    const QString& Location() const { return m_location; }

    static QString DefaultUrl();

private:
    QSqlDatabase Database() const;
    void Migrate(QSqlDatabase& database);
    // Makes a new SQLite database whole beside its place and links it in: no process ever finds an
    // empty file there, so an empty one is a database that lost its content.
    void CreateSqliteFile();
    // A reader's check that the schema is this program's; none there: no visits.
    void CheckSchema();
    // Begins a transaction that writers take one at a time.
    void BeginWriting(QSqlDatabase& database);
    static void RollBack(QSqlDatabase& database);
    // A statement that cannot be prepared (transactions, schema, settings).
    void Direct(QSqlDatabase& database, const QString& sql, const QString& what) const;
    [[noreturn]] void Fail(const QString& what, const QString& why) const;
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
};

}  // namespace orvex
