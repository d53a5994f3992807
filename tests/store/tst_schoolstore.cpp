#include "store/schoolstore.h"
#include "support/storefixture.h"

using namespace StoreFixture;

namespace {

// A school run signed in at 12:15 and ended on 12 March 2024 at 12:40:05: {failed, right total, wrong total}.
QList<int> store(const QString& surname, const QString& className, int right, int wrong,
                 const QString& fingerprint = QString())
{
    RunState run;
    run.profileSurname = surname, run.profileClass = className, run.signInTime = 0.5 + 15.0 / 1440;
    run.examplesRight = right, run.examplesWrong = wrong;
    qint32 rightTotal = -1, wrongTotal = -1;
    const SchoolStore::Failure f = SchoolStore::storeResultsAndReadTotals(
        run, QDateTime(QDate(2024, 3, 12), QTime(12, 40, 5)), "ucebna7", rightTotal, wrongTotal, fingerprint);
    return {f.failed, rightTotal, wrongTotal};
}

// The SQLSTATE of a statement run as the role of `config` ("" when it ran).
QString refusal(const StoreConfig& config, const QString& statement)
{
    DatabaseConnection connection(config);
    if (!connection.open())
        return "FAILED: " + connection.failure();
    QSqlQuery query(connection.database());
    return query.exec(statement) ? QString() : query.lastError().nativeErrorCode();
}

QString quoted(const QString& name)
{
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// Roles made by a test, dropped after the databases that granted them rights.
struct Roles {
    QStringList names;
    ~Roles()
    {
        for (const QString& name : names)
            run(StoreConfig::fromUrl(pgUrl), {"DROP ROLE IF EXISTS " + quoted(name)});
    }
};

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

    // Files as people write them by hand, and the example shipped with the program; a broken file is named with
    // its key ("!key"), never showing the password, at both moments.
    void configurationFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("database");
        const auto row = [](const char* name, const QByteArray& content, const QString& database) {
            QTest::newRow(name) << content << database;
        };
        row("BOM, comments, blanks, Windows lines",
            "\xEF\xBB\xBF# Kvizmat\r\n; školní\r\n[database]\r\n  path  =  /srv/skola.db   # učebna\r\n",
            "/srv/skola.db");
        row("quoted", "[ database ]\npath = \"/srv/a #1;b.db\" ; x\n", "/srv/a #1;b.db");
        const QString notepad = QChar(0xFEFF) + QString("[database]\r\nurl = postgresql://u:p@server/db\r\n");
        row("UTF-16", QByteArray(reinterpret_cast<const char*>(notepad.utf16()), notepad.size() * 2),
            "db na serveru server:5432");
        QFile example(QFINDTESTDATA("../../packaging/kvizmat.conf.example"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        row("shipped example", example.readAll(), "/var/lib/kvizmat/skola.db");
        row("unknown key", "[database]\npth=/x.db\n", "!database/pth");
        row("both keys", "[database]\npath=/x.db\nurl=postgresql://u:Heslo42@h/d\n", "!database/url");
        row("other scheme", "[database]\nurl=mysql://u:Heslo42@h/d\n", "!database/url");
        row("address in path", "[database]\npath = postgresql://u:Heslo42@h/d\n", "!database/path");
        row("key twice", "[database]\npath=/x.db\npath=/y.db\n", "!database/path");
        row("not INI", "[database]\npath /x.db\n", "!řádek 2");
        row("a forgotten =", "[database]\nurl postgresql://kvizmat:Heslo42@h/d?sslmode=disable\n",
            "!řádek 2 nemá tvar klíč = hodnota");
        row("a control character in the address", "[database]\nurl = postgresql://u%1B:Heslo42@h/d\n", "!řídicí");
    }
    void configurationFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, database);
        Database db(Database::Kind::Sqlite);
        StoreFixture::writeFile(db.configFile(), content);
        QString problem;
        if (!database.startsWith('!')) {
            QCOMPARE(StoreConfig::load().problem, QString());
            QCOMPARE(StoreConfig::load().describe(), database);
            return;
        }
        QVERIFY(!SchoolStore::databaseAvailable(&problem));
        QVERIFY2(problem.contains(db.configFile()) && problem.contains(database.mid(1)) && !problem.contains("Heslo42"),
                 qPrintable(problem));
        QList<ProfileItem> items;
        QVERIFY(!SchoolStore::loadProfiles(items).message.contains("Heslo42"));
    }

    // Profiles in table order exactly as stored; the row as written (SQL metacharacters literally); the totals of
    // the pupil's rows of this program.
    void profilesRowAndTotals_data() { StoreFixture::addEngineRows(); }
    void profilesRowAndTotals()
    {
        STORE_DATABASE(db);
        QVERIFY(db.exec({"INSERT INTO \"Zaci\" VALUES ('Novák', '2B'), ('Adam', '1A'), ('O''Brien; st.', '  3C'), "
                         "('x''); DROP TABLE \"Zaci\"; --', NULL), (NULL, '4D')"}));
        QList<ProfileItem> items;
        QVERIFY(!SchoolStore::loadProfiles(items).failed);
        const QList<ProfileItem> expected = {{"Novák", "2B"},
                                             {"Adam", "1A"},
                                             {"O'Brien; st.", "  3C"},
                                             {"x'); DROP TABLE \"Zaci\"; --", ""},
                                             {"", "4D"}};
        QCOMPARE(items, expected);
        const QString surname = "O'Hara\"; DROP TABLE \"Prehled\"; --" + QString(167, QChar(u'é'));
        QCOMPARE(store(surname, "2B; '", 7, 1), QList<int>({0, 7, 1}));
        const QList<QVariant> r =
            db.first("SELECT \"Prijmeni\", \"Trida\", \"Spravne\", \"Chybne\", \"Prihlasenjako\", "
                     "\"TypZkous\", \"CasStrt\", \"CasEnd\", \"Datum\" FROM \"Prehled\"");
        QCOMPARE(QVariantList(r.mid(0, 6)), QVariantList({surname, "2B; '", 7, 1, "ucebna7", 3}));
        QCOMPARE(QVariantList({r.value(6).toTime(), r.value(7).toTime(), r.value(8).toDate()}),
                 QVariantList({QTime(12, 15), QTime(12, 40, 5), QDate(2024, 3, 12)}));
        if (db.kind == Database::Kind::Sqlite) // the forms other programs of the family read
            QCOMPARE(
                QStringList({r[6].toString(), r[8].toString(), db.first("PRAGMA journal_mode").value(0).toString()}),
                QStringList({"12:15:00", "2024-03-12", "wal"}));
        // Other programs of the family, other surnames and null counts do not count.
        QVERIFY(db.exec({"INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") VALUES "
                         "('Novák', 100, 100, 2), ('Nováková', 100, 100, 3), ('novák', 100, 100, 3), "
                         "('Novák', NULL, 1, 3), ('Novák', 3, 2, 3)"}));
        QCOMPARE(store("Novák", "3A", 1, 0), QList<int>({0, 4, 3}));
        QCOMPARE(store("Dvořák", "2B", 0, 0), QList<int>({0, 0, 0}));
    }

    // A school server's roles: the pupils' role may not read Prehled (nor the imported blocks), yet stores the run
    // and sees its totals; a teacher's role reads everything; a role granted in the old way on a database made before
    // the totals function works as before. The role's name is quoted by the server, however it is written.
    void roles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("grant"); // kvizmat-ucitel's arguments after DB ROLE, or "SQL" and statements
        QTest::addColumn<bool>("olderDatabase");
        QTest::addColumn<QString>("refused");  // SQLSTATE of reading Prehled as the role
        QTest::addColumn<QString>("toolSays"); // the tool's failure, the rest skipped
        const QString password = qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        QTest::newRow("pupils' role with a password") << password << QStringList() << false << "42501"
                                                      << "";
        QTest::newRow("teacher's role, a name to quote")
            << "Učitel \"2B\"; DROP TABLE \"Prehled\"; --" << QStringList{"--ucitel"} << false << ""
            << "";
        QTest::newRow("pupils' role on a database made before the function")
            << "kvizmat_zaci_stara" << QStringList() << true << "42501"
            << "";
        QTest::newRow("old grants, database made before the function")
            << "kvizmat_zaci_postaru"
            << QStringList{"SQL", "GRANT SELECT ON \"Zaci\" TO %1", "GRANT SELECT, INSERT ON \"Prehled\" TO %1",
                           "GRANT SELECT, INSERT ON \"ZapsaneBehy\" TO %1"}
            << true << ""
            << "";
        QTest::newRow("old grants, database with the function")
            << "kvizmat_zaci_postaru"
            << QStringList{"SQL", "GRANT SELECT ON \"Zaci\" TO %1", "GRANT SELECT, INSERT ON \"Prehled\" TO %1"}
            << false << ""
            << "";
        QTest::newRow("superuser as the pupils' role") << QUrl(pgUrl).userName() << QStringList() << false << ""
                                                       << "superuživatel";
        QTest::newRow("role missing") << "kvizmat_nikdo" << QStringList() << false << ""
                                      << "neexistuje";
        QTest::newRow("SQLite file") << "kvizmat_zaci" << QStringList() << false << ""
                                     << "práva souboru";
    }
    void roles()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, grant);
        QFETCH(bool, olderDatabase);
        QFETCH(QString, refused);
        QFETCH(QString, toolSays);
        const bool sqlite = toolSays.contains("soubor");
        if (!sqlite && (pgUrl.isEmpty() || role.isEmpty()))
            QSKIP("KVIZMAT_TEST_PG_URL is not set (scripts/test.sh starts a test server)");
        Roles made;
        Database db(sqlite ? Database::Kind::Sqlite : Database::Kind::Postgres);
        QUrl address(db.url);
        address.setUserName(role);
        // The test server's own pupils' role is there already, with its password; the others are made here.
        const bool serversOwn = role == qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD_ROLE");
        address.setPassword(serversOwn ? qEnvironmentVariable("KVIZMAT_TEST_PG_PASSWORD") : "Zak-Heslo-5");
        if (!sqlite && toolSays.isEmpty() && !serversOwn) {
            made.names << role;
            QVERIFY(run(StoreConfig::fromUrl(pgUrl),
                        {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'Zak-Heslo-5'").arg(quoted(role))}));
        }
        if (olderDatabase)
            QVERIFY(db.exec({"DROP FUNCTION kvizmat_souhrn(text)"}));
        QVERIFY(
            db.exec({"INSERT INTO \"Zaci\" VALUES ('Novák', '2B')",
                     "INSERT INTO \"Prehled\" (\"Prijmeni\", \"Trida\", \"Spravne\", \"Chybne\", \"TypZkous\") VALUES "
                     "('Novák', '3A', 2, 1, 3), ('Novák', '2B', 50, 50, 2), ('Dvořák', '2B', 9, 9, 3), "
                     "('Novák', '2B', NULL, 4, 3)"}));
        if (grant.value(0) == "SQL") {
            for (const QString& statement : grant.mid(1))
                QVERIFY(db.exec({statement.arg(quoted(role))}));
        } else {
            const ToolRun tool = StoreFixture::tool(QStringList{"opravneni", db.url, role} + grant);
            QVERIFY2(tool.exitCode == (toolSays.isEmpty() ? 0 : 1) && tool.err.contains(toolSays),
                     qPrintable(tool.out + tool.err));
            if (!toolSays.isEmpty())
                return;
        }
        const QString asUrl = address.toString(QUrl::FullyEncoded);
        const StoreConfig as = StoreConfig::fromUrl(asUrl);
        QCOMPARE(refusal(as, "SELECT * FROM \"Prehled\""), refused);
        QCOMPARE(refusal(as, "SELECT * FROM \"Zaci\""), QString());
        QCOMPARE(refusal(as, "SELECT * FROM \"ImportovaneBloky\""), grant == QStringList{"--ucitel"} ? "" : "42501");
        db.writeConfig("[database]\nurl=" + asUrl + "\n");
        QList<ProfileItem> items;
        QCOMPARE(SchoolStore::loadProfiles(items).message, QString());
        QCOMPARE(items, QList<ProfileItem>({{"Novák", "2B"}}));
        // A run with its fingerprint, as the program stores it; where the role may look fingerprints up, the same run
        // tried again is found and not stored twice.
        const QString fingerprint = SchoolStore::newRunFingerprint();
        const bool kept = refusal(as, "SELECT \"Otisk\" FROM \"ZapsaneBehy\"").isEmpty();
        QCOMPARE(store("Novák", "2B", 1, 1, fingerprint), QList<int>({0, 3, 6}));
        if (kept)
            QCOMPARE(store("Novák", "2B", 1, 1, fingerprint), QList<int>({0, 3, 6}));
        QCOMPARE(db.count("\"Otisk\" = '" + fingerprint + "'", "ZapsaneBehy"), int(kept));
        QCOMPARE(store("Nikdo", "2B", 0, 0), QList<int>({0, 0, 0}));
        if (grant == QStringList{"--ucitel"}) { // the teacher's tool as that role: results, an import
            const ToolRun results = StoreFixture::tool({"vysledky", asUrl});
            QVERIFY2(results.exitCode == 0 && results.out.contains("Dvořák"), qPrintable(results.out + results.err));
            QCOMPARE(StoreFixture::tool({"importovat", asUrl}, reportBlock("Malá", "1A", 2, 0)).exitCode, 0);
            QCOMPARE(db.count("\"Prijmeni\" = 'Malá'"), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestSchoolStore)
#include "tst_schoolstore.moc"
