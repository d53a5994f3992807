#include "store/schoolstore.h"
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
};
Moments bothMoments(const QString& fingerprint = QString(), int right = 0)
{
    QElapsedTimer clock;
    clock.start();
    Moments m;
    QList<ProfileItem> items;
    m.signIn = SchoolStore::loadProfiles(items).message;
    m.took = clock.restart();
    RunState run;
    run.profileSurname = "Novák", run.profileClass = "2B", run.examplesRight = right;
    qint32 wrong = 0;
    m.end = SchoolStore::storeResultsAndReadTotals(run, QDateTime::currentDateTime(), QString(), m.right, wrong,
                                                   fingerprint)
                .message;
    m.took = qMax(m.took, clock.elapsed());
    return m;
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
        DatabaseConnection::waitIndicator = nullptr;
    }

    // Each fault made for real, reported at both moments at once (it cannot pass by waiting), the file left as it was.
    void fault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        const auto row = [](const char* name, const char* fault, const QString& cause) {
            QTest::newRow(name) << QString(fault) << cause;
        };
        row("missing file", "missing", "neexistuje");
        row("not a database", "letter", "není databáze SQLite nebo je poškozený");
        row("no Prehled", "DROP TABLE Prehled", "chybí tabulka nebo pole");
        row("server down", "down", "Databázový server 127.0.0.1:1 neodpovídá");
        row("server tables missing", "pg-empty", "chybí tabulka nebo pole");
        row("server refuses the password", "pg password", "odmítl přihlášení uživatele „kvizmat_heslo“");
    }
    void fault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        const bool server = fault.startsWith("pg");
        const QString role = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        if (server && (StoreFixture::pgUrl.isEmpty() || (fault == "pg password" && role.isEmpty())))
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(server ? Database::Kind::Postgres : Database::Kind::Sqlite, fault.contains(' '));
        const QByteArray letter = QByteArray("Toto je dopis, ne databáze.\n").repeated(200);
        QUrl address(db.url);
        address.setUserInfo(role + ":Spatne-Heslo-3");
        if (fault == "missing")
            QVERIFY(QFile::remove(db.url));
        else if (fault == "letter")
            StoreFixture::writeFile(db.url, letter);
        else if (fault == "down" || fault == "pg password") // the server asks this user for a password
            db.writeConfig(
                "[database]\nurl=" +
                (fault == "down" ? "postgresql://ucitel:Tajne-Heslo-7@127.0.0.1:1/skola" : address.toString()) + "\n");
        else if (!server)
            QVERIFY(db.exec({fault}));
        const Moments m = bothMoments();
        verifyFailures(m, cause);
        QVERIFY2(m.took < DatabaseConnection::defaultBusyTimeoutMs / 3, qPrintable(QString::number(m.took)));
        QFile file(db.url);
        QCOMPARE(file.exists(), fault != "missing" && !server);
        if (fault == "letter" && file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), letter);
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
            DatabaseConnection::waitIndicator = [&](bool now) { waiting = now; };
            QTimer tick;
            connect(&tick, &QTimer::timeout, [&] { ++ticks, busyTicks += waiting; });
            tick.start(20);
            const Moments m = bothMoments();
            tick.stop();
            if (hold > 1000)
                verifyFailures(m, "zamčenou jiný program a neuvolnil ji ani po 1 s");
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
