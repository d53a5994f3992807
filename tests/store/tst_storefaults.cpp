#include "store/schoolstore.h"
#include "support/storefixture.h"

#include <memory>
#include <unistd.h>
#include <vector>

using StoreFixture::Database;

namespace {

// The outcome of both moments, sign-in (profiles) and the end (store): "OK" or the message; and
// how long each took (ms), and the totals.
QStringList bothMoments(QList<qint64>* took = nullptr, const QString& fingerprint = QString(), int right0 = 0)
{
    QElapsedTimer clock;
    clock.start();
    QList<ProfileItem> items;
    const SchoolStore::Failure signIn = SchoolStore::loadProfiles(items);
    const qint64 signInTook = clock.restart();
    RunState run;
    run.profileSurname = "Novák";
    run.profileClass = "2B";
    run.examplesRight = right0;
    qint32 right = 0, wrong = 0;
    const SchoolStore::Failure end =
        SchoolStore::storeResultsAndReadTotals(run, QDateTime::currentDateTime(), QString(), right, wrong, fingerprint);
    if (took)
        *took = {signInTook, clock.elapsed(), right};
    return {signIn.failed ? signIn.message : "OK", end.failed ? end.message : "OK"};
}

// A failure that cannot pass by itself is told at once, not after the waiting time.
void verifyAtOnce(const QList<qint64>& took)
{
    QVERIFY2(took[0] < DatabaseConnection::defaultBusyTimeoutMs / 3 &&
                 took[1] < DatabaseConnection::defaultBusyTimeoutMs / 3,
             qPrintable(QString("%1 %2 ms").arg(took[0]).arg(took[1])));
}

// Both moments fail naming the cause (or the end succeeds), and no password is shown.
void verifyFailures(const QStringList& m, const QString& cause, bool endFails = true)
{
    QVERIFY2(m[0].startsWith("Seznam žáků ze školní databáze nelze načíst.") && m[0].contains(cause), qPrintable(m[0]));
    QVERIFY2(endFails ? m[1].startsWith("Výsledky se do školní databáze nepodařilo zapsat.") && m[1].contains(cause)
                      : m[1] == "OK",
             qPrintable(m[1]));
    QVERIFY(!m.join(' ').contains("-Heslo-"));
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

    // Each fault made for real, reported at both moments, and the file left as it was.
    void fault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        const auto row = [](const char* name, const QString& fault, const QString& cause) {
            QTest::newRow(name) << fault << cause;
        };
        const QString missing = "chybí tabulka nebo pole";
        row("missing file", "missing", "neexistuje");
        row("not a database", "letter", "není databáze SQLite nebo je poškozený");
        row("no Prehled", "DROP TABLE Prehled", missing);
        row("no Datum", "ALTER TABLE Prehled DROP COLUMN Datum", missing);
        row("no Zaci", "DROP TABLE Zaci", missing);
        row("server down", "down", "Databázový server 127.0.0.1:1 neodpovídá");
        row("server tables missing", "pg-empty", missing);
    }
    void fault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        const bool server = fault.startsWith("pg-");
        if (server && StoreFixture::pgUrl().isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(server ? Database::Kind::Postgres : Database::Kind::Sqlite, fault.contains(' '));
        const QByteArray letter = QByteArray("Toto je dopis, ne databáze.\n").repeated(200);
        QFile file(db.config.sqlitePath);
        if (fault == "missing")
            QVERIFY(file.remove());
        else if (fault == "letter")
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(letter) && file.flush());
        else if (fault == "down")
            db.writeConfig("[database]\nurl=postgresql://ucitel:Tajne-Heslo-7@127.0.0.1:1/skola\n");
        else if (!server)
            QVERIFY(db.exec({fault}));
        file.close();
        QList<qint64> took;
        verifyFailures(bothMoments(&took), cause, fault != "DROP TABLE Zaci"); // the end needs only Prehled
        verifyAtOnce(took);
        QCOMPARE(file.exists(), fault != "missing" && !server);
        if (fault == "letter" && file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), letter);
    }

    void readOnlyFile()
    {
        Database db(Database::Kind::Sqlite);
        QVERIFY(db.exec({"INSERT INTO Zaci VALUES ('Novák', '2B')"}));
        QVERIFY(QFile::setPermissions(db.config.sqlitePath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (geteuid() != 0)
            verifyFailures(bothMoments(), "jen pro čtení");
        // The writer runs as nobody, since file permissions do not stop root.
        for (const QStringList& args : {QStringList{"profiles"}, QStringList{"store", "Novák", "2B", "1", "0"}}) {
            QProcess p;
            p.start(StoreFixture::writerPath(), args + QStringList{"--as-nobody"});
            p.waitForFinished(20000);
            const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
            QVERIFY2(out.startsWith("fail ") && out.contains("jen pro čtení"), qPrintable(out));
        }
        QCOMPARE(db.count(), 0);
    }

    // A short lock is waited for; a long one fails at each moment after the stated time in all (not once
    // per statement), and trying again afterwards succeeds. While waiting the window keeps being
    // served (timers run) under a busy pointer.
    void locked()
    {
        Database db(Database::Kind::Sqlite);
        QProcess locker;
        for (const int hold : {700, 4000}) {
            locker.start(StoreFixture::writerPath(), {"lock", db.config.sqlitePath, QString::number(hold)});
            QVERIFY(locker.waitForReadyRead(10000) && locker.readLine().trimmed() == "locked");
            SchoolStore::setBusyTimeout(hold > 1000 ? 1000 : 5000);
            int ticks = 0, busyTicks = 0;
            bool waiting = false;
            DatabaseConnection::waitIndicator = [&](bool now) { waiting = now; };
            QTimer tick;
            connect(&tick, &QTimer::timeout, [&] {
                ++ticks;
                busyTicks += waiting;
            });
            tick.start(20);
            QList<qint64> took;
            const QStringList outcome = bothMoments(&took);
            tick.stop();
            if (hold > 1000) {
                verifyFailures(outcome, "zamčenou jiný program a neuvolnil ji ani po 1 s");
                QVERIFY2(took[0] < 1600 && took[1] < 1600, qPrintable(QString("%1 %2 ms").arg(took[0]).arg(took[1])));
            } else {
                QCOMPARE(outcome, QStringList({"OK", "OK"}));
            }
            QVERIFY2(ticks >= 5 && busyTicks == ticks, qPrintable(QString("%1 %2").arg(ticks).arg(busyTicks)));
            QVERIFY(!waiting);
            QVERIFY(locker.waitForFinished(10000));
        }
        QCOMPARE(bothMoments(), QStringList({"OK", "OK"}));
        QCOMPARE(db.count(), 2);
    }

    void passwordRefused()
    {
        const QString role = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        if (StoreFixture::pgUrl().isEmpty() || role.isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(Database::Kind::Postgres);
        const QString password = "Sp@vne:Heslo/9";
        StoreFixture::run(StoreConfig::fromUrl(StoreFixture::pgUrl()),
                          {QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN duplicate_object THEN "
                                          "NULL; END $$")
                               .arg(role),
                           QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, password)});
        QVERIFY(db.exec({"GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO " + role,
                         "INSERT INTO \"Zaci\" VALUES ('Novák', '2B')"}));
        QUrl address(db.url);
        address.setUserName(role);
        address.setPassword("Spatne-Heslo-3");
        db.writeConfig("[database]\nurl=" + address.toString() + "\n");
        QList<qint64> took;
        verifyFailures(bothMoments(&took), QStringLiteral("odmítl přihlášení uživatele „%1“").arg(role));
        verifyAtOnce(took);
        QCOMPARE(db.count(), 0);
        address.setPassword(password);
        db.writeConfig("[database]\nurl=" + address.toString(QUrl::FullyEncoded) + "\n");
        QCOMPARE(bothMoments(), QStringList({"OK", "OK"}));
        QCOMPARE(db.count(), 1);
    }

    // The commit takes place but its confirmation is lost: the next try finds the run's fingerprint
    // and stores nothing twice, and the totals count the run once. A database made before the
    // fingerprints were kept does as it always did: the pupil is told, and the run is stored once.
    void confirmationLost_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("fingerprints");
        for (const int engine : {int(Database::Kind::Sqlite), int(Database::Kind::Postgres)})
            for (const bool kept : {true, false})
                QTest::addRow("%s, %s", engine ? "postgresql" : "sqlite", kept ? "fingerprints" : "older database")
                    << engine << kept;
    }
    void confirmationLost()
    {
        QFETCH(bool, fingerprints);
        STORE_DATABASE(db);
        const bool pg = db.kind == Database::Kind::Postgres;
        QVERIFY(db.exec({"INSERT INTO \"Zaci\" VALUES ('Novák', '2B')",
                         "INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"TypZkous\") VALUES ('Novák', 4, 3)"}));
        if (!pg && fingerprints)
            QVERIFY(db.exec({"CREATE TABLE ZapsaneBehy (Otisk TEXT PRIMARY KEY, Datum TEXT)"}));
        if (pg && !fingerprints)
            QVERIFY(db.exec({"DROP TABLE \"ZapsaneBehy\""}));
        int lost = 1;
        DatabaseConnection::confirmationLost = [&lost] { return lost-- > 0; };
        QList<qint64> took;
        const QStringList outcome = bothMoments(&took, SchoolStore::newRunFingerprint(), 3);
        QCOMPARE(outcome[1] == "OK", fingerprints);
        if (fingerprints)
            QCOMPARE(took[2], 7);
        else
            QVERIFY2(outcome[1].contains("přerušilo"), qPrintable(outcome[1]));
        QCOMPARE(db.count(), 2);
        QCOMPARE(db.first("SELECT COUNT(*) FROM \"ZapsaneBehy\"").value(0).toInt(), fingerprints ? 1 : 0);
    }

    // All the server's connections taken: sign-in and end wait, with the window served under a busy
    // pointer, and go through as soon as connections are free.
    void serverFull()
    {
        if (StoreFixture::pgUrl().isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(Database::Kind::Postgres);
        QVERIFY(db.exec({"INSERT INTO \"Zaci\" VALUES ('Novák', '2B')"}));
        std::vector<std::unique_ptr<DatabaseConnection>> held;
        for (bool full = false; !full;) {
            held.push_back(std::make_unique<DatabaseConnection>(db.config));
            full = !held.back()->open();
        }
        QVERIFY2(held.back()->transient(), qPrintable(held.back()->failure()));
        bool waiting = false;
        int busyTicks = 0;
        DatabaseConnection::waitIndicator = [&](bool now) { waiting = now; };
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] {
            busyTicks += waiting;
            if (busyTicks == 20)
                held.clear();
        });
        tick.start(20);
        QCOMPARE(bothMoments(), QStringList({"OK", "OK"}));
        QVERIFY(busyTicks >= 20 && !waiting);
        QCOMPARE(db.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
