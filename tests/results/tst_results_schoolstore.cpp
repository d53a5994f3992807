#include "core/report.h"
#include "results/schoolstore.h"
#include "storefixture.h"

using StoreFixture::Database;

namespace {

RunState schoolRun(const QString& surname, const QString& className, int right, int wrong)
{
    RunState run;
    run.profileSurname = surname;
    run.profileClass = className;
    run.examplesRight = right;
    run.examplesWrong = wrong;
    run.signInTime = 0.5 + 15.0 / 1440; // 12:15
    return run;
}

struct Totals {
    SchoolStore::Failure failure;
    qint32 right = -1;
    qint32 wrong = -1;
};

Totals store(const RunState& run, const QDateTime& end = QDateTime(QDate(2024, 3, 12), QTime(12, 40, 5)))
{
    Totals t;
    t.failure = SchoolStore::storeResultsAndReadTotals(run, end, QStringLiteral("ucebna7"), t.right, t.wrong);
    return t;
}

} // namespace

class TestSchoolStore : public QObject {
    Q_OBJECT
private slots:
    void availability()
    {
        Database db(Database::Kind::Sqlite);
        QString problem = QStringLiteral("x");
        QVERIFY(SchoolStore::databaseAvailable(&problem));
        QVERIFY(problem.isEmpty());
        QVERIFY(QFile::remove(db.config.sqlitePath));
        QVERIFY(!SchoolStore::databaseAvailable(&problem));
        QVERIFY(problem.isEmpty());
        // A server is taken as there; whether it answers shows at sign-in.
        db.writeConfig(QStringLiteral("[database]\nurl=postgresql://u@127.0.0.1:1/skola\n"));
        QVERIFY(SchoolStore::databaseAvailable(&problem));
    }

    void defaultPathWithoutConfiguration()
    {
        Database db(Database::Kind::Sqlite);
        QVERIFY(QFile::remove(db.configFile()));
        QCOMPARE(StoreConfig::load().sqlitePath, QStringLiteral("/var/lib/kvizmat/skola.db"));
        QVERIFY(StoreConfig::load().sourceFile.isEmpty());
    }

    void userConfigurationBeforeSystemOne()
    {
        Database db(Database::Kind::Sqlite);
        QDir(db.dir.path()).mkpath(QStringLiteral("system/kvizmat"));
        QFile system(db.dir.filePath(QStringLiteral("system/kvizmat/kvizmat.conf")));
        QVERIFY(system.open(QIODevice::WriteOnly));
        system.write("[database]\npath=/srv/skola.db\n");
        system.close();
        QCOMPARE(StoreConfig::load().sqlitePath, db.config.sqlitePath);
        QVERIFY(QFile::remove(db.configFile()));
        QCOMPARE(StoreConfig::load().sqlitePath, QStringLiteral("/srv/skola.db"));
        QCOMPARE(StoreConfig::load().sourceFile, system.fileName());
    }

    void serverAddress()
    {
        Database db(Database::Kind::Sqlite);
        db.writeConfig(
            QStringLiteral("[database]\nurl = postgresql://ucitel:p%40ss,word@server.skola:6543/vysledky\n"));
        const StoreConfig c = StoreConfig::load();
        QVERIFY2(c.isValid(), qPrintable(c.problem));
        QVERIFY(c.isPostgres());
        QCOMPARE(c.host, QStringLiteral("server.skola"));
        QCOMPARE(c.port, 6543);
        QCOMPARE(c.user, QStringLiteral("ucitel"));
        QCOMPARE(c.password, QStringLiteral("p@ss,word"));
        QCOMPARE(c.databaseName, QStringLiteral("vysledky"));
    }

    void brokenConfiguration_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("key");
        QTest::newRow("unknown key") << "[database]\npth=/x.db\n"
                                     << "database/pth";
        QTest::newRow("key outside section") << "path=/x.db\n"
                                             << "path";
        QTest::newRow("both keys") << "[database]\npath=/x.db\nurl=postgresql://u:Heslo42@h/d\n"
                                   << "database/url";
        QTest::newRow("empty path") << "[database]\npath=\n"
                                    << "database/path";
        QTest::newRow("other scheme") << "[database]\nurl=mysql://u:Heslo42@h/d\n"
                                      << "database/url";
        QTest::newRow("no host") << "[database]\nurl=postgresql://u:Heslo42@/d\n"
                                 << "database/url";
        QTest::newRow("no database") << "[database]\nurl=postgresql://u:Heslo42@h:5432\n"
                                     << "database/url";
        QTest::newRow("bad port") << "[database]\nurl=postgresql://u:Heslo42@h:99999/d\n"
                                  << "database/url";
        QTest::newRow("no user") << "[database]\nurl=postgresql://:Heslo42@h/d\n"
                                 << "database/url";
        QTest::newRow("unknown parameter") << "[database]\nurl=postgresql://u:Heslo42@h/d?x=1\n"
                                           << "database/url";
    }
    void brokenConfiguration()
    {
        QFETCH(QString, content);
        QFETCH(QString, key);
        Database db(Database::Kind::Sqlite);
        db.writeConfig(content);
        QString problem;
        QVERIFY(!SchoolStore::databaseAvailable(&problem));
        QVERIFY2(problem.contains(db.configFile()), qPrintable(problem));
        QVERIFY2(problem.contains(key), qPrintable(problem));
        QVERIFY2(!problem.contains(QStringLiteral("Heslo42")), qPrintable(problem));
        QStringList items;
        const SchoolStore::Failure f = SchoolStore::loadProfiles(items);
        QVERIFY(f.failed);
        QVERIFY(!f.message.contains(QStringLiteral("Heslo42")));
    }

    void profilesInTableOrder_data() { StoreFixture::addEngineRows(); }
    void profilesInTableOrder()
    {
        STORE_DATABASE(db);
        const QString longName(200, QChar(u'ž'));
        QVERIFY(db.exec({QStringLiteral("INSERT INTO \"Zaci\" VALUES ('Novák', '2B')"),
                         QStringLiteral("INSERT INTO \"Zaci\" VALUES ('Adam', '1A')"),
                         QStringLiteral("INSERT INTO \"Zaci\" VALUES ('O''Brien; st.', '  3C')"),
                         QStringLiteral("INSERT INTO \"Zaci\" VALUES ('x''); DROP TABLE \"Zaci\"; --', NULL)"),
                         QStringLiteral("INSERT INTO \"Zaci\" VALUES (NULL, '4D')"),
                         QStringLiteral("INSERT INTO \"Zaci\" VALUES ('%1', '1A')").arg(longName)}));
        QStringList items;
        const SchoolStore::Failure f = SchoolStore::loadProfiles(items);
        QVERIFY2(!f.failed, qPrintable(f.message));
        QCOMPARE(items,
                 QStringList({QStringLiteral("Novák; 2B"), QStringLiteral("Adam; 1A"),
                              QStringLiteral("O'Brien; st.;   3C"), QStringLiteral("x'); DROP TABLE \"Zaci\"; --; "),
                              QStringLiteral("; 4D"), longName + QStringLiteral("; 1A")}));
    }

    void totals_data() { StoreFixture::addEngineRows(); }
    void totals()
    {
        STORE_DATABASE(db);
        Totals first = store(schoolRun(QStringLiteral("Novák"), QStringLiteral("2B"), 3, 2));
        QVERIFY2(!first.failure.failed, qPrintable(first.failure.message));
        QCOMPARE(first.right, 3);
        QCOMPARE(first.wrong, 2);

        // Other programs of the family, other surnames and null counts.
        QVERIFY(db.exec({QStringLiteral("INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") "
                                        "VALUES ('Novák', 100, 100, 2)"),
                         QStringLiteral("INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") "
                                        "VALUES ('Nováková', 100, 100, 3)"),
                         QStringLiteral("INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") "
                                        "VALUES ('novák', 100, 100, 3)"),
                         QStringLiteral("INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") "
                                        "VALUES ('Novák', NULL, 1, 3)")}));
        // The same surname in another class shares the totals.
        Totals second = store(schoolRun(QStringLiteral("Novák"), QStringLiteral("3A"), 1, 0));
        QVERIFY2(!second.failure.failed, qPrintable(second.failure.message));
        QCOMPARE(second.right, 4);
        QCOMPARE(second.wrong, 3);

        Totals nothing = store(schoolRun(QStringLiteral("Dvořák"), QStringLiteral("2B"), 0, 0));
        QVERIFY(!nothing.failure.failed);
        QCOMPARE(nothing.right, 0);
        QCOMPARE(nothing.wrong, 0);
        QCOMPARE(db.count(QStringLiteral("\"Prijmeni\" = 'Dvořák' AND \"Spravne\" = 0 AND \"Chybne\" = 0")), 1);
    }

    void rowAsWritten_data() { StoreFixture::addEngineRows(); }
    void rowAsWritten()
    {
        STORE_DATABASE(db);
        const QString surname = QStringLiteral("O'Hara\"; DROP TABLE \"Prehled\"; --") + QString(167, QChar(u'é'));
        QVERIFY(store(schoolRun(surname, QStringLiteral("2B; '"), 7, 1)).right == 7);
        const QList<QVariant> r = db.first(QStringLiteral(
            "SELECT \"Prijmeni\", \"Trida\", \"Spravne\", \"Chybne\", \"CasStrt\", \"CasEnd\", \"Datum\", "
            "\"Prihlasenjako\", \"TypZkous\" FROM \"Prehled\""));
        QCOMPARE(r.size(), 9);
        QCOMPARE(r[0].toString(), surname);
        QCOMPARE(r[0].toString().size(), 200);
        QCOMPARE(r[1].toString(), QStringLiteral("2B; '"));
        QCOMPARE(r[2].toInt(), 7);
        QCOMPARE(r[3].toInt(), 1);
        QCOMPARE(r[4].toTime(), QTime(12, 15));
        QCOMPARE(r[5].toTime(), QTime(12, 40, 5));
        QCOMPARE(r[6].toDate(), QDate(2024, 3, 12));
        QCOMPARE(r[7].toString(), QStringLiteral("ucebna7"));
        QCOMPARE(r[8].toInt(), 3);
        if (db.kind == Database::Kind::Sqlite) {
            QCOMPARE(r[4].toString(), QStringLiteral("12:15:00"));
            QCOMPARE(r[6].toString(), QStringLiteral("2024-03-12"));
            QCOMPARE(db.first(QStringLiteral("PRAGMA journal_mode")).value(0).toString(), QStringLiteral("wal"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSchoolStore)
#include "tst_results_schoolstore.moc"
