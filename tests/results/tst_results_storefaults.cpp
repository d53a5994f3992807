#include "results/schoolstore.h"
#include "storefixture.h"

#include <unistd.h>

using StoreFixture::Database;

namespace {

const QString signInFailed = "Seznam žáků ze školní databáze nelze načíst.";
const QString endFailed = "Výsledky se do školní databáze nepodařilo zapsat.";

// The outcome of both moments, sign-in (profiles) and the end (store): "OK" or the message.
QStringList bothMoments()
{
    QStringList items;
    const SchoolStore::Failure signIn = SchoolStore::loadProfiles(items);
    RunState run;
    run.profileSurname = "Novák";
    run.profileClass = "2B";
    run.examplesRight = 2;
    run.examplesWrong = 1;
    qint32 right = 0, wrong = 0;
    const SchoolStore::Failure end =
        SchoolStore::storeResultsAndReadTotals(run, QDateTime::currentDateTime(), QString(), right, wrong);
    return {signIn.failed ? signIn.message : "OK", end.failed ? end.message : "OK"};
}

void verifyFailures(const QStringList& messages, const QString& cause)
{
    QVERIFY2(messages[0].startsWith(signInFailed) && messages[0].contains(cause), qPrintable(messages[0]));
    QVERIFY2(messages[1].startsWith(endFailed) && messages[1].contains(cause), qPrintable(messages[1]));
}

// The writer process as nobody: file permissions do not stop root.
QString writerAsNobody(QStringList args)
{
    QProcess p;
    p.start(StoreFixture::writerPath(), args << "--as-nobody");
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SchoolStore::setBusyTimeout(5000); }

    // Each fault made for real, reported at both moments, and nothing of the database changed.
    void fault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("endFails");
        const auto row = [](const char* name, const QString& fault, const QString& cause, bool endFails = true) {
            QTest::newRow(name) << fault << cause << endFails;
        };
        const QString missing = "chybí tabulka nebo pole";
        row("missing file", "missing", "neexistuje");
        row("not a database", "letter", "není databáze SQLite nebo je poškozený");
        row("no Prehled", "DROP TABLE Prehled", missing);
        row("no Datum", "ALTER TABLE Prehled DROP COLUMN Datum", missing);
        row("no Zaci", "DROP TABLE Zaci", missing, false); // the end needs only Prehled
        row("server down", "down", "Databázový server 127.0.0.1:1 neodpovídá");
        row("server tables missing", "pg-empty", missing);
        row("server fields missing", "pg-fields", missing);
    }
    void fault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        QFETCH(bool, endFails);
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
        else if (fault == "pg-fields")
            QVERIFY(db.exec({"CREATE TABLE \"Zaci\" (\"Prijmeni\" text, \"Trida\" text)",
                             "CREATE TABLE \"Prehled\" (\"Prijmeni\" text, \"Trida\" text)"}));
        else if (!server)
            QVERIFY(db.exec({fault}));
        file.close();
        const QStringList messages = bothMoments();
        verifyFailures({messages[0], endFails ? messages[1] : endFailed + cause}, cause);
        QCOMPARE(messages[1] == "OK", !endFails);
        QVERIFY(!messages.join(' ').contains("Tajne-Heslo-7"));
        if (fault == "missing")
            QVERIFY(!file.exists());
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
        for (const QStringList& args : {QStringList{"profiles"}, QStringList{"store", "Novák", "2B", "1", "0"}}) {
            const QString out = writerAsNobody(args);
            QVERIFY2(out.startsWith("fail ") && out.contains("jen pro čtení"), qPrintable(out));
        }
        QCOMPARE(db.count(), 0);
    }

    // A short lock by another program is waited for; one past the timeout fails, and trying again
    // after the other program lets go succeeds.
    void locked()
    {
        Database db(Database::Kind::Sqlite);
        QProcess locker;
        for (const int hold : {700, 4000}) {
            locker.start(StoreFixture::writerPath(), {"lock", db.config.sqlitePath, QString::number(hold)});
            QVERIFY(locker.waitForReadyRead(10000));
            QCOMPARE(locker.readLine().trimmed(), "locked");
            SchoolStore::setBusyTimeout(hold > 1000 ? 400 : 5000);
            if (hold > 1000)
                verifyFailures(bothMoments(), "zamčenou jiný program");
            else
                QCOMPARE(bothMoments(), QStringList({"OK", "OK"}));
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
        const QStringList messages = bothMoments();
        verifyFailures(messages, QStringLiteral("odmítl přihlášení uživatele „%1“").arg(role));
        QVERIFY(!messages.join(' ').contains("Spatne-Heslo-3"));
        QCOMPARE(db.count(), 0);
        address.setPassword(password);
        db.writeConfig("[database]\nurl=" + address.toString(QUrl::FullyEncoded) + "\n");
        QCOMPARE(bothMoments(), QStringList({"OK", "OK"}));
        QCOMPARE(db.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_results_storefaults.moc"
