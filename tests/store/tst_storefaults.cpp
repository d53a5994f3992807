#include "store/connectionretry.h"
#include "store/schoolstore.h"
#include "store/waitindicator.h"
#include "support/fakeserver.h"
#include "support/storefixture.h"

#include <QSqlDatabase>

using StoreFixture::Database;

namespace {

// Both moments, sign-in (profiles) and the end (store): each one's message (empty when it went through),
// how long the slower one took, and the right total read back.
struct Moments {
    QString signIn, end;
    qint64 took = 0;
    qint32 right = 0;
    // Whether the program met a failure that passes, and so waited, at any moment.
    bool waited = false;
};
// Novák of 2B ends a run of `right` right examples now: the store's message (empty when it went through);
// the right total read back goes to `rightTotal`.
QString endRun(int right, const QString& fingerprint, qint32* rightTotal = nullptr)
{
    RunState run;
    run.profileSurname = "Novák", run.profileClass = "2B", run.examplesRight = right;
    qint32 rightRead = 0, wrongRead = 0;
    const QString message = SchoolStore::storeResultsAndReadTotals(run, QDateTime::currentDateTime(), QString(),
                                                                   rightRead, wrongRead, fingerprint)
                                .message;
    if (rightTotal)
        *rightTotal = rightRead;
    return message;
}

Moments bothMoments(const QString& fingerprint = QString(), int right = 0)
{
    QElapsedTimer clock;
    clock.start();
    Moments m;
    const int passingBefore = ConnectionRetry::passingFailuresMet();
    QList<ProfileItem> items;
    m.signIn = SchoolStore::loadProfiles(items).message;
    m.took = clock.restart();
    m.end = endRun(right, fingerprint, &m.right);
    m.took = qMax(m.took, clock.elapsed());
    m.waited = ConnectionRetry::passingFailuresMet() > passingBefore;
    return m;
}

// Peak resident memory of this process so far, in kB.
qint64 peakMemory()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Both moments fail naming the cause, and no password is shown.
void verifyFailures(const Moments& m, const QString& cause)
{
    QVERIFY2(m.signIn.startsWith("Seznam žáků ze školní databáze nelze načíst.") && m.signIn.contains(cause),
             qPrintable(m.signIn));
    QVERIFY2(m.end.startsWith("Výsledky se do školní databáze nepodařilo zapsat.") && m.end.contains(cause),
             qPrintable(m.end));
    QVERIFY(!(m.signIn + m.end).contains("-Heslo-"));
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SchoolStore::setBusyTimeout(DatabaseConnection::defaultBusyTimeoutMs);
        DatabaseConnection::confirmationLost = nullptr;
        WaitIndicator::hook = nullptr;
    }

    // Each fault made for real. A definite one is told at both moments at once, without any waiting;
    // one that may pass (a server busy, silent, cut off or talking nonsense) is waited out within the
    // waiting time and then told as what was last seen. The file is left as it was; no password shown.
    void fault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("waits");
        const auto row = [](const char* name, const char* fault, const QString& cause, bool waits = false) {
            QTest::newRow(name) << QString(fault) << cause << waits;
        };
        row("missing file", "missing", "neexistuje");
        row("not a database", "letter", "není databáze SQLite nebo je poškozený");
        row("no Prehled", "DROP TABLE Prehled", "chybí tabulka nebo pole");
        row("server tables missing", "pg-empty", "chybí tabulka nebo pole");
        row("wrong password", "pg password", "odmítl přihlášení uživatele „kvizmat_heslo“ k databázi");
        row("no such database", "pg database", "nemá databázi „neni_tu“");
        row("unknown host", "host", "„neexistuje.invalid“ nelze najít");
        row("nothing listens", "fake", "neodpovídá (není spuštěný nebo není dostupný po síti) ani po 2 s čekání", true);
        row("never answers", "fake silent", "neodpovídá", true);
        row("closes at once", "fake close", "neodpovídá", true);
        row("notices without end", "fake notices", "neodpovídá", true);
        row("an error without end", "fake error", "neodpovídá", true);
    }
    void fault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        QFETCH(bool, waits);
        const bool server = fault.startsWith("pg");
        const QString role = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        if (server && (StoreFixture::pgUrl.isEmpty() || (fault == "pg password" && role.isEmpty())))
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(server ? Database::Kind::Postgres : Database::Kind::Sqlite, fault.contains(' ') || fault == "host");
        const QByteArray letter = QByteArray("Toto je dopis, ne databáze.\n").repeated(200);
        const auto pointAt = [&db](const QString& url) { db.writeConfig("[database]\nurl=" + url + "\n"); };
        QUrl address(db.url);
        std::unique_ptr<FakeServer> fake;
        if (fault.startsWith("fake ")) {
            const QString how = fault.mid(5);
            fake = std::make_unique<FakeServer>(how == "silent"    ? FakeServer::Behaviour::Silent
                                                : how == "close"   ? FakeServer::Behaviour::CloseAtOnce
                                                : how == "notices" ? FakeServer::Behaviour::Notices
                                                                   : FakeServer::Behaviour::EndlessError);
            pointAt(QString("postgresql://ucitel:Tajne-Heslo-7@127.0.0.1:%1/skola").arg(fake->port));
        }
        if (fault == "missing")
            QVERIFY(QFile::remove(db.url));
        else if (fault == "letter")
            StoreFixture::writeFile(db.url, letter);
        else if (fault == "fake")
            pointAt("postgresql://ucitel:Tajne-Heslo-7@127.0.0.1:1/skola");
        else if (fault == "host")
            pointAt("postgresql://ucitel:Tajne-Heslo-7@neexistuje.invalid/skola");
        else if (fault == "pg password")
            address.setUserInfo(role + ":Spatne-Heslo-3"), pointAt(address.toString());
        else if (fault == "pg database")
            address.setPath("/neni_tu"), pointAt(address.toString());
        else if (!server && !fault.startsWith("fake"))
            QVERIFY(db.exec({fault}));
        const qint64 memoryBefore = peakMemory();
        const StoreFixture::BusyTimeout shortWait(waits ? 2000 : DatabaseConnection::defaultBusyTimeoutMs);
        const Moments m = bothMoments();
        verifyFailures(m, cause);
        QVERIFY2(m.waited == waits, qPrintable(QString("waited %1 ms").arg(m.took)));
        if (fake) {
            // The program went away while the server still had things to say; it kept no more of them
            // than a sign-in takes.
            QVERIFY(fake->clientsLeft > 0 || (!fault.contains("notices") && !fault.contains("error")));
            QVERIFY2(peakMemory() - memoryBefore < 64 * 1024, qPrintable(QString::number(peakMemory() - memoryBefore)));
        }
        QFile file(db.url);
        if (db.kind == Database::Kind::Sqlite)
            QCOMPARE(file.exists(), fault != "missing");
        if (fault == "letter" && file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), letter);
    }

    // The pupils' role (a scram password, not a superuser) with all its connections taken is refused
    // only after its password; the program waits at sign-in and at the end alike, and the run is stored
    // once the connections free.
    void pupilsRoleFull()
    {
        const QString role = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        if (StoreFixture::pgUrl.isEmpty() || role.isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(Database::Kind::Postgres);
        const QString pupils = db.usePupilsRole();
        QVERIFY(db.exec({"ALTER ROLE " + role + " CONNECTION LIMIT 2"}));
        const auto restoreLimit =
            qScopeGuard([&db, &role] { db.exec({"ALTER ROLE " + role + " CONNECTION LIMIT -1"}); });
        for (const bool atEnd : {false, true}) {
            std::vector<std::unique_ptr<DatabaseConnection>> held;
            for (int i = 0; i < 2; ++i) {
                held.push_back(std::make_unique<DatabaseConnection>(StoreConfig::fromUrl(pupils)));
                QVERIFY2(held.back()->open(), qPrintable(held.back()->failure()));
            }
            // Freed once the program has been refused and is waiting.
            bool waiting = false;
            WaitIndicator::hook = [&](bool now) {
                waiting |= now;
                if (now)
                    QTimer::singleShot(300, [&held] { held.clear(); });
            };
            QString failure;
            if (atEnd) {
                qint32 right = 0;
                failure = endRun(2, SchoolStore::newRunFingerprint(), &right);
                QCOMPARE(right, 2);
            } else {
                QList<ProfileItem> items;
                failure = SchoolStore::loadProfiles(items).message;
            }
            WaitIndicator::hook = nullptr;
            QVERIFY2(failure.isEmpty() && waiting, qPrintable(failure));
        }
        QCOMPARE(db.count(), 1);
    }

    // The end opens its session straight away on a server that let the pupil in at sign-in; a password
    // changed in between is still told at once, not waited out as a busy server.
    void passwordChangedAfterSignIn()
    {
        const QString role = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        if (StoreFixture::pgUrl.isEmpty() || role.isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(Database::Kind::Postgres);
        db.usePupilsRole();
        QList<ProfileItem> items;
        QCOMPARE(SchoolStore::loadProfiles(items).message, QString());
        // PgBouncer signs in to the server with the role's scram secret, so the very same one is put back.
        const StoreConfig server = Database::serverConfig();
        const QString secret =
            StoreFixture::row(server, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + role + "'").value(0).toString();
        const auto setPassword = [&server, &role](const QString& password) {
            return StoreFixture::run(server, {"ALTER ROLE " + role + " PASSWORD '" + password + "'"});
        };
        QVERIFY(setPassword("Jine-Heslo-9"));
        const auto restore = qScopeGuard([&] { setPassword(secret); });
        const int passingBefore = ConnectionRetry::passingFailuresMet();
        const QString end = endRun(0, SchoolStore::newRunFingerprint());
        QVERIFY2(end.contains("odmítl přihlášení uživatele „kvizmat_heslo“"), qPrintable(end));
        QCOMPARE(ConnectionRetry::passingFailuresMet(), passingBefore);
        QCOMPARE(db.count(), 0);
    }

    // A read-only file; the writer runs as nobody, since file permissions do not stop root.
    void readOnlyFile()
    {
        Database db(Database::Kind::Sqlite);
        QVERIFY(QFile::setPermissions(db.url, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QProcess p;
        p.start(StoreFixture::buildDir + "/tests/kvizmat_store_writer", {"Novák", "2B", "1", "0", "--as-nobody"});
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith("fail ") && out.contains("jen pro čtení"), qPrintable(out));
        QCOMPARE(db.count(), 0);
    }

    // Another program's lock: a short one is waited for; a long one fails at each moment after the stated time in
    // all (not once per statement). While waiting the window keeps being served (timers run) under a busy pointer.
    void locked()
    {
        Database db(Database::Kind::Sqlite);
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(db.url);
        for (const int hold : {700, 4000}) {
            QVERIFY(holder.open() && holder.exec("PRAGMA locking_mode=EXCLUSIVE").isActive() &&
                    holder.exec("BEGIN EXCLUSIVE").isActive() &&
                    holder.exec("CREATE TABLE IF NOT EXISTS Zamek (x)").isActive());
            QTimer::singleShot(hold, [&holder] { holder.close(); });
            SchoolStore::setBusyTimeout(hold > 1000 ? 1000 : 5000);
            int ticks = 0, busyTicks = 0;
            bool waiting = false;
            WaitIndicator::hook = [&](bool now) { waiting = now; };
            QTimer tick;
            connect(&tick, &QTimer::timeout, [&] { ++ticks, busyTicks += waiting; });
            tick.start(20);
            const Moments m = bothMoments();
            tick.stop();
            if (hold > 1000)
                verifyFailures(m, "zamčenou jiný program a neuvolnil ji ani po 1 s čekání");
            else
                QCOMPARE(m.signIn + m.end, QString());
            QVERIFY2(m.took < 1800 && ticks >= 5 && busyTicks == ticks && !waiting,
                     qPrintable(QString("%1 ms, %2 ticks, %3 busy").arg(m.took).arg(ticks).arg(busyTicks)));
            QTRY_VERIFY(!holder.isOpen());
        }
        QCOMPARE(db.count(), 1);
    }

    // The commit takes place but its confirmation is lost: the next try finds the run's fingerprint and stores
    // nothing twice, and the totals count the run once. A database made before the fingerprints were kept does as
    // it always did: the pupil is told, and the run is stored once.
    void confirmationLost_data() { StoreFixture::addEngineRows(); }
    void confirmationLost()
    {
        for (const bool fingerprints : {true, false}) {
            STORE_DATABASE(db);
            const bool pg = db.kind == Database::Kind::Postgres;
            QVERIFY(
                db.exec({"INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"TypZkous\") VALUES ('Novák', 4, 3)"}));
            // The tool makes the fingerprints' table on a server; another program's file has none.
            if (pg != fingerprints)
                QVERIFY(db.exec(
                    {pg ? "DROP TABLE \"ZapsaneBehy\"" : "CREATE TABLE ZapsaneBehy (Otisk TEXT PRIMARY KEY, Datum)"}));
            int lost = 1;
            DatabaseConnection::confirmationLost = [&lost] { return lost-- > 0; };
            const Moments m = bothMoments(SchoolStore::newRunFingerprint(), 3);
            QVERIFY2(fingerprints ? m.end.isEmpty() && m.right == 7 : m.end.contains("přerušilo"), qPrintable(m.end));
            QCOMPARE(db.count(), 2);
            QCOMPARE(db.count("1 = 1", "ZapsaneBehy"), fingerprints ? 1 : 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
