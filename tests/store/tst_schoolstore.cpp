#include "store/schoolstore.h"
#include "support/storefixture.h"

using StoreFixture::Database;

namespace {

// A school run signed in at 12:15 and ended on 12 March 2024 at 12:40:05: {failed, right total, wrong total}.
QList<int> store(const QString& surname, const QString& className, int right, int wrong)
{
    RunState run;
    run.profileSurname = surname;
    run.profileClass = className;
    run.examplesRight = right;
    run.examplesWrong = wrong;
    run.signInTime = 0.5 + 15.0 / 1440;
    qint32 rightTotal = -1, wrongTotal = -1;
    const SchoolStore::Failure f = SchoolStore::storeResultsAndReadTotals(
        run, QDateTime(QDate(2024, 3, 12), QTime(12, 40, 5)), "ucebna7", rightTotal, wrongTotal);
    return {f.failed, rightTotal, wrongTotal};
}

} // namespace

class TestSchoolStore : public QObject {
    Q_OBJECT
private slots:
    void configuration()
    {
        Database db(Database::Kind::Sqlite);
        QString problem = "x";
        QVERIFY(SchoolStore::databaseAvailable(&problem) && problem.isEmpty());
        QVERIFY(QFile::remove(db.config.sqlitePath));
        QVERIFY(!SchoolStore::databaseAvailable(&problem) && problem.isEmpty());
        // The user's file goes before the system-wide one; without both the built-in default.
        const QString system = db.dir.filePath("system/kvizmat/kvizmat.conf");
        db.writeConfig("[database]\npath=/srv/skola.db\n", system);
        QCOMPARE(StoreConfig::load().sqlitePath, db.config.sqlitePath);
        QVERIFY(QFile::remove(db.configFile()));
        QCOMPARE(StoreConfig::load().sqlitePath, "/srv/skola.db");
        QVERIFY(QFile::remove(system));
        QCOMPARE(StoreConfig::load().sqlitePath, "/var/lib/kvizmat/skola.db");
        db.writeConfig("[database]\nurl = postgresql://ucitel:p%40ss,word@server.skola:6543/vysledky\n");
        const StoreConfig c = StoreConfig::load();
        QCOMPARE(QStringList({c.host, QString::number(c.port), c.user, c.password, c.databaseName}),
                 QStringList({"server.skola", "6543", "ucitel", "p@ss,word", "vysledky"}));
    }

    void brokenConfiguration_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("key");
        const auto row = [](const char* name, const QString& content, const QString& key) {
            QTest::newRow(name) << content << key;
        };
        row("unknown key", "[database]\npth=/x.db\n", "database/pth");
        row("both keys", "[database]\npath=/x.db\nurl=postgresql://u:Heslo42@h/d\n", "database/url");
        row("other scheme", "[database]\nurl=mysql://u:Heslo42@h/d\n", "database/url");
        row("bad port", "[database]\nurl=postgresql://u:Heslo42@h:99999/d\n", "database/url");
        row("address in path", "[database]\npath = postgresql://u:Heslo42@h/d\n", "database/path");
        row("key twice", "[database]\npath=/x.db\npath=/y.db\n", "database/path");
        row("not INI", "[database]\npath /x.db\n", "řádek 2");
    }

    // Files as people write them by hand, and the example shipped with the program.
    void handWrittenConfiguration_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("database");
        QTest::newRow("BOM, comments, blanks, Windows lines")
            << QByteArray("\xEF\xBB\xBF# Kvizmat\r\n; školní\r\n[database]\r\n  path  =  /srv/skola.db   # učebna\r\n")
            << "/srv/skola.db";
        QTest::newRow("quoted") << QByteArray("[ database ]\npath = \"/srv/a #1;b.db\" ; x\n") << "/srv/a #1;b.db";
        const QString notepad = QChar(0xFEFF) + QString("[database]\r\nurl = postgresql://u:p@server/db\r\n");
        QTest::newRow("UTF-16") << QByteArray(reinterpret_cast<const char*>(notepad.utf16()), notepad.size() * 2)
                                << "db na serveru server:5432";
        QFile example(QFINDTESTDATA("../../packaging/kvizmat.conf.example"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QTest::newRow("shipped example") << example.readAll() << "/var/lib/kvizmat/skola.db";
    }
    void handWrittenConfiguration()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath("kvizmat.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        const StoreConfig config = StoreConfig::fromFile(file.fileName());
        QCOMPARE(config.problem, QString());
        QTEST(config.describe(), "database");
    }

    // A mistyped server address is refused by the teacher's tool, which creates nothing and never
    // prints the password.
    void malformedAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("one slash") << "postgresql:/kvizmat:Heslo42@host/db";
        QTest::newRow("no slashes, capitals") << "POSTGRES:kvizmat:Heslo42@host/db";
        QTest::newRow("no colon") << "postgresql//kvizmat:Heslo42@host/db";
        QTest::newRow("bad port") << "postgres://kvizmat:Heslo42@host:99999/db";
    }
    void malformedAddress()
    {
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString here = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const StoreFixture::ToolRun run = StoreFixture::tool({"zalozit", address});
        QDir::setCurrent(here);
        QVERIFY2(run.exitCode == 1 && run.err.contains("Adresa databáze není platná"), qPrintable(run.out + run.err));
        QVERIFY(!(run.out + run.err).contains("Heslo42"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    void brokenConfiguration()
    {
        QFETCH(QString, content);
        QFETCH(QString, key);
        Database db(Database::Kind::Sqlite);
        db.writeConfig(content);
        QString problem;
        QVERIFY(!SchoolStore::databaseAvailable(&problem));
        QVERIFY2(problem.contains(db.configFile()) && problem.contains(key) && !problem.contains("Heslo42"),
                 qPrintable(problem));
        QList<ProfileItem> items;
        QVERIFY(!SchoolStore::loadProfiles(items).message.contains("Heslo42"));
    }

    void profilesInTableOrder_data() { StoreFixture::addEngineRows(); }
    void profilesInTableOrder()
    {
        STORE_DATABASE(db);
        QVERIFY(db.exec({"INSERT INTO \"Zaci\" VALUES ('Novák', '2B'), ('Adam', '1A'), ('O''Brien; st.', '  3C'), "
                         "('x''); DROP TABLE \"Zaci\"; --', NULL), (NULL, '4D')"}));
        QList<ProfileItem> items;
        QVERIFY(!SchoolStore::loadProfiles(items).failed);
        QCOMPARE(items, QList<ProfileItem>({{"Novák", "2B"},
                                            {"Adam", "1A"},
                                            {"O'Brien; st.", "  3C"},
                                            {"x'); DROP TABLE \"Zaci\"; --", ""},
                                            {"", "4D"}}));
    }

    void totals_data() { StoreFixture::addEngineRows(); }
    void totals()
    {
        STORE_DATABASE(db);
        QCOMPARE(store("Novák", "2B", 3, 2), QList<int>({0, 3, 2}));
        // Other programs of the family, other surnames and null counts do not count.
        QVERIFY(db.exec({"INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") VALUES "
                         "('Novák', 100, 100, 2), ('Nováková', 100, 100, 3), ('novák', 100, 100, 3), "
                         "('Novák', NULL, 1, 3)"}));
        QCOMPARE(store("Novák", "3A", 1, 0), QList<int>({0, 4, 3})); // another class, the same pupil
        QCOMPARE(store("Dvořák", "2B", 0, 0), QList<int>({0, 0, 0}));
        QCOMPARE(db.count("\"Prijmeni\" = 'Dvořák' AND \"Spravne\" = 0 AND \"Chybne\" = 0"), 1);
    }

    void rowAsWritten_data() { StoreFixture::addEngineRows(); }
    void rowAsWritten()
    {
        STORE_DATABASE(db);
        const QString surname = "O'Hara\"; DROP TABLE \"Prehled\"; --" + QString(167, QChar(u'é'));
        QCOMPARE(store(surname, "2B; '", 7, 1), QList<int>({0, 7, 1}));
        const QList<QVariant> r =
            db.first("SELECT \"Prijmeni\", \"Trida\", \"Spravne\", \"Chybne\", \"Prihlasenjako\", "
                     "\"TypZkous\", \"CasStrt\", \"CasEnd\", \"Datum\" FROM \"Prehled\"");
        QCOMPARE(QVariantList(r.mid(0, 6)), QVariantList({surname, "2B; '", 7, 1, "ucebna7", 3}));
        QCOMPARE(QVariantList({r.value(6).toTime(), r.value(7).toTime(), r.value(8).toDate()}),
                 QVariantList({QTime(12, 15), QTime(12, 40, 5), QDate(2024, 3, 12)}));
        if (db.kind == Database::Kind::Sqlite)
            QCOMPARE(r[6].toString() + ' ' + r[8].toString() + ' ' +
                         db.first("PRAGMA journal_mode").value(0).toString(),
                     "12:15:00 2024-03-12 wal");
    }
};

QTEST_GUILESS_MAIN(TestSchoolStore)
#include "tst_schoolstore.moc"
