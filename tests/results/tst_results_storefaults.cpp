#include "results/schoolstore.h"
#include "storefixture.h"

#include <unistd.h>

using StoreFixture::Database;

namespace {

RunState run()
{
    RunState r;
    r.profileSurname = QStringLiteral("Novák");
    r.profileClass = QStringLiteral("2B");
    r.examplesRight = 2;
    r.examplesWrong = 1;
    return r;
}

// The failures of both moments: sign-in (profiles) and the end (store).
QStringList bothMoments()
{
    QStringList items;
    const SchoolStore::Failure signIn = SchoolStore::loadProfiles(items);
    qint32 right = 0;
    qint32 wrong = 0;
    const SchoolStore::Failure end =
        SchoolStore::storeResultsAndReadTotals(run(), QDateTime::currentDateTime(), QString(), right, wrong);
    return {signIn.failed ? signIn.message : QStringLiteral("OK"), end.failed ? end.message : QStringLiteral("OK")};
}

// A writer process (as nobody when the test runs as root, whom file permissions do not stop).
QString writerAsNobody(const QString& mode)
{
    QProcess p;
    QStringList args = {mode};
    if (mode == QStringLiteral("store"))
        args << QStringLiteral("Novák") << QStringLiteral("2B") << QStringLiteral("1") << QStringLiteral("0");
    p.start(StoreFixture::writerPath(), args << QStringLiteral("--as-nobody"));
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void verifyFailures(const QStringList& messages, const QString& cause)
{
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Seznam žáků ze školní databáze nelze načíst.")),
             qPrintable(messages[0]));
    QVERIFY2(messages[1].startsWith(QStringLiteral("Výsledky se do školní databáze nepodařilo zapsat.")),
             qPrintable(messages[1]));
    for (const QString& m : messages)
        QVERIFY2(m.contains(cause), qPrintable(m));
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SchoolStore::setBusyTimeout(5000); }

    void missingFile()
    {
        Database db(Database::Kind::Sqlite);
        QVERIFY(QFile::remove(db.config.sqlitePath));
        verifyFailures(bothMoments(), QStringLiteral("neexistuje"));
        QVERIFY(!QFileInfo::exists(db.config.sqlitePath));
    }

    void notADatabase()
    {
        Database db(Database::Kind::Sqlite, false);
        QFile file(db.config.sqlitePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray content = QByteArray("Toto je dopis, ne databáze.\n").repeated(200);
        file.write(content);
        file.close();
        verifyFailures(bothMoments(), QStringLiteral("není databáze SQLite nebo je poškozený"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void missingTableOrField_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("no Prehled") << "DROP TABLE Prehled";
        QTest::newRow("no Datum") << "ALTER TABLE Prehled DROP COLUMN Datum";
        QTest::newRow("no Zaci") << "DROP TABLE Zaci";
    }
    void missingTableOrField()
    {
        QFETCH(QString, statement);
        Database db(Database::Kind::Sqlite);
        QVERIFY(db.exec({statement}));
        const QStringList messages = bothMoments();
        QVERIFY2(messages[0].contains(QStringLiteral("chybí tabulka nebo pole")), qPrintable(messages[0]));
        if (!statement.contains(QStringLiteral("Zaci")))
            QVERIFY2(messages[1].contains(QStringLiteral("chybí tabulka nebo pole")), qPrintable(messages[1]));
    }

    void readOnlyFile()
    {
        Database db(Database::Kind::Sqlite);
        QVERIFY(db.exec({QStringLiteral("INSERT INTO Zaci VALUES ('Novák', '2B')")}));
        QVERIFY(QFile::setPermissions(db.config.sqlitePath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (geteuid() != 0)
            verifyFailures(bothMoments(), QStringLiteral("jen pro čtení"));
        const QString signIn = writerAsNobody(QStringLiteral("profiles"));
        QVERIFY2(signIn.startsWith(QStringLiteral("fail ")) && signIn.contains(QStringLiteral("jen pro čtení")),
                 qPrintable(signIn));
        const QString end = writerAsNobody(QStringLiteral("store"));
        QVERIFY2(end.startsWith(QStringLiteral("fail ")) && end.contains(QStringLiteral("jen pro čtení")),
                 qPrintable(end));
        QCOMPARE(db.count(), 0);
    }

    void lockedPastTimeout()
    {
        Database db(Database::Kind::Sqlite);
        QProcess locker;
        locker.start(StoreFixture::writerPath(),
                     {QStringLiteral("lock"), db.config.sqlitePath, QStringLiteral("4000")});
        QVERIFY(locker.waitForReadyRead(10000));
        QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
        SchoolStore::setBusyTimeout(400);
        verifyFailures(bothMoments(), QStringLiteral("zamčenou jiný program"));
        QVERIFY(locker.waitForFinished(10000));
        // Once the other program lets go, trying again succeeds.
        QStringList again = bothMoments();
        QCOMPARE(again, QStringList({QStringLiteral("OK"), QStringLiteral("OK")}));
        QCOMPARE(db.count(), 1);
    }

    void shortLockIsWaitedFor()
    {
        Database db(Database::Kind::Sqlite);
        QProcess locker;
        locker.start(StoreFixture::writerPath(), {QStringLiteral("lock"), db.config.sqlitePath, QStringLiteral("700")});
        QVERIFY(locker.waitForReadyRead(10000));
        QCOMPARE(bothMoments(), QStringList({QStringLiteral("OK"), QStringLiteral("OK")}));
        QVERIFY(locker.waitForFinished(10000));
        QCOMPARE(db.count(), 1);
    }

    void serverDown()
    {
        Database db(Database::Kind::Sqlite, false);
        db.writeConfig(QStringLiteral("[database]\nurl=postgresql://ucitel:Tajne-Heslo-7@127.0.0.1:1/skola\n"));
        const QStringList messages = bothMoments();
        verifyFailures(messages, QStringLiteral("Databázový server 127.0.0.1:1 neodpovídá"));
        for (const QString& m : messages)
            QVERIFY(!m.contains(QStringLiteral("Tajne-Heslo-7")));
    }

    void passwordRefused()
    {
        const QString role = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        if (StoreFixture::pgUrl().isEmpty() || role.isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(Database::Kind::Postgres);
        const QString password = QStringLiteral("Sp@vne:Heslo/9");
        const StoreConfig admin = StoreConfig::fromUrl(StoreFixture::pgUrl());
        StoreFixture::run(admin, {QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN duplicate_object "
                                                 "THEN NULL; END $$")
                                      .arg(role),
                                  QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, password)});
        QVERIFY(db.exec({QStringLiteral("GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO %1").arg(role),
                         QStringLiteral("INSERT INTO \"Zaci\" VALUES ('Novák', '2B')")}));
        QUrl address(db.url);
        address.setUserName(role);
        address.setPassword(QStringLiteral("Spatne-Heslo-3"));
        db.writeConfig(QStringLiteral("[database]\nurl=%1\n").arg(address.toString()));
        const QStringList messages = bothMoments();
        verifyFailures(messages, QStringLiteral("odmítl přihlášení uživatele „%1“").arg(role));
        for (const QString& m : messages)
            QVERIFY(!m.contains(QStringLiteral("Spatne-Heslo-3")));
        QCOMPARE(db.count(), 0);

        address.setPassword(password);
        db.writeConfig(QStringLiteral("[database]\nurl=%1\n").arg(address.toString(QUrl::FullyEncoded)));
        QCOMPARE(bothMoments(), QStringList({QStringLiteral("OK"), QStringLiteral("OK")}));
        QCOMPARE(db.count(), 1);
    }

    void serverTableMissing()
    {
        if (StoreFixture::pgUrl().isEmpty())
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Database db(Database::Kind::Postgres, false);
        verifyFailures(bothMoments(), QStringLiteral("chybí tabulka nebo pole"));
        QVERIFY(db.exec({QStringLiteral("CREATE TABLE \"Zaci\" (\"Prijmeni\" text, \"Trida\" text)"),
                         QStringLiteral("CREATE TABLE \"Prehled\" (\"Prijmeni\" text, \"Trida\" text)")}));
        verifyFailures(bothMoments(), QStringLiteral("chybí tabulka nebo pole"));
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_results_storefaults.moc"
