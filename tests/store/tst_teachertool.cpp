#include "store/classresults.h"
#include "store/csvtext.h"
#include "store/pupilrenaming.h"
#include "store/schoolstore.h"
#include "support/storefixture.h"

using namespace StoreFixture;

class TestTeacherTool : public QObject {
    Q_OBJECT
private slots:
    // `zalozit` never overwrites; a folder name or a mistyped server address is refused, leaving nothing behind and
    // never showing the password.
    void create()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        QCOMPARE(tool({"zalozit", "nova/skola.db"}).exitCode, 0);
        QCOMPARE(row(StoreConfig::fromPath("nova/skola.db"), "SELECT COUNT(*) FROM Zaci, Prehled"), QVariantList({0}));
        for (const QString path :
             {"nova/skola.db", "jina/", "postgresql:/kvizmat:Heslo42@host/db", "POSTGRES:kvizmat:Heslo42@host/db",
              "postgresql//kvizmat:Heslo42@host/db", "postgres://kvizmat:Heslo42@host:99999/db"}) {
            const ToolRun run = tool({"zalozit", path});
            QVERIFY2(run.exitCode == 1 && !run.err.contains("Heslo42") &&
                         run.err.contains(path.contains("Heslo") ? "Adresa databáze není platná"
                                          : path.endsWith('/')   ? "je jméno složky"
                                                                 : "už existuje"),
                     qPrintable(run.err));
        }
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"nova"}));
        // An empty DB (an unset variable in a script) is a usage error; what the teacher typed comes back escaped.
        for (const QStringList& args : {QStringList{"zalozit", ""}, {"importovat", " "}, {"zaci", "", "x.csv"}})
            QCOMPARE(tool(args).exitCode, 2);
        QVERIFY(QDir().mkdir("slo\x1b[2Jžka"));
        for (const QStringList& args : {QStringList{"zalozit", "a\x1b[31m/"},
                                        {"zalozit", "postgresql://u%1B:x@h/d"},
                                        {"zalozit", "postgresql://u:x@h/d?a%07=1"},
                                        {"importovat", "x.db", "slo\x1b[2Jžka"},
                                        {"\u202enic"}}) {
            const ToolRun run = tool(args);
            QVERIFY2(run.exitCode > 0 && !run.err.isEmpty() &&
                         !run.err.contains(QRegularExpression("[\\x07\\x1b\\x{202e}]")),
                     qPrintable(run.err));
        }
        QDir::setCurrent(QDir::tempPath());
    }

    void pupilsImportsAndResults_data() { addEngineRows(); }
    void pupilsImportsAndResults()
    {
        STORE_DATABASE(db);
        QTemporaryDir dir;
        // A pupils' file with broken lines is refused whole, each bad line named; so is one too big.
        const ToolRun refused = tool(
            {"zaci", db.url,
             writeFile(dir.filePath("bad.csv"), "\xEF\xBB\xBFPříjmení;Třída\nNovák;2B\nBez středníku\n\"Nov;ák\";3A\n"
                                                "\xff\xfe;1A\n" +
                                                    QByteArray("N\0l;1A\n", 7))});
        QVERIFY2(refused.exitCode == 1 && refused.err.contains("řádek 3: chybí středník") &&
                     refused.err.contains("řádek 5: není v kódování UTF-8") &&
                     refused.err.contains("řádek 6: obsahuje řídicí znak"),
                 qPrintable(refused.err));
        QVERIFY(tool({"zaci", db.url, "/dev/zero"}).err.contains("větší než 4 MB"));
        QCOMPARE(db.count("1 = 1", "Zaci"), 0);
        const QString good = writeFile(dir.filePath("good.csv"),
                                       "\xEF\xBB\xBFPrijmeni;Trida\r\nNovák;2B\r\n\"Nov;ák\";3A\r\n\r\nDvořák; 2B\r\n");
        QVERIFY(tool({"zaci", db.url, good}).out.contains("Zapsáno žáků: 3"));
        QVERIFY(tool({"zaci", db.url, good}).out.contains("Zapsáno žáků: 0"));
        // A Czech spreadsheet's plain CSV, in Windows-1250.
        QVERIFY(tool({"zaci", db.url,
                      writeFile(dir.filePath("1250.csv"), "P\xf8\xedjmen\xed;T\xf8\xed"
                                                          "da\r\n\x8a\x65\x62\x65k;2B\r\n")})
                    .out.contains("Zapsáno žáků: 1"));

        // Several files: a text, a saved e-mail, a mailbox (a repeated and a damaged block), a missing file; a line
        // for each, 1 when any was refused.
        const QByteArray novak = reportBlock("Novák", "2B", 3, 1);
        const QString mbox = writeFile(dir.filePath("posta.mbox"),
                                       "From a Thu May  2 11:00:00 2024\nSubject: 1\n\n" + novak +
                                           "\n\nFrom b Thu May  2 12:00:00 2024\n\n" + novak.chopped(40) + "\n");
        const ToolRun run =
            tool({"importovat", db.url, writeFile(dir.filePath("blok.txt"), "Dobrý den,\n\n" + novak),
                  writeFile(dir.filePath("dopis.eml"), "From: =?utf-8?Q?=E2=80=AEzak?= <zak@skola.cz>\r\nSubject: "
                                                       "vysledky\r\n\r\n" +
                                                           reportBlock("Dvořák", "2B", 5, 0)),
                  mbox, dir.filePath("chybi.txt")});
        const QStringList out = run.out.split('\n'), err = run.err.split('\n');
        QVERIFY2(run.exitCode == 1 && out.size() == 4 && err.size() == 3, qPrintable(run.out + run.err));
        QVERIFY2(out[0].endsWith("blok: Zapsáno: Novák, třída 2B, dobře 3, špatně 1 (02.05.2024 10:05 – 10:50)."),
                 qPrintable(out[0]));
        QVERIFY2(out[1].contains("dopis.eml, zpráva od \\u202ezak <zak@skola.cz>, předmět „vysledky“: Zapsáno: Dvořák"),
                 qPrintable(out[1]));
        QVERIFY(out[2].startsWith(mbox + ", zpráva 1, předmět „1“: Tento blok už byl importován"));
        QVERIFY(err[0].startsWith(mbox + ", zpráva 2: Blok nelze dekódovat: "));
        QVERIFY(err[1].startsWith(dir.filePath("chybi.txt") + ": Soubor nelze otevřít"));
        // Standard input; the first run encoded again (another salt) is still the same run.
        QCOMPARE(tool({"importovat", db.url}, reportBlock("Novák", "2B", 2, 1)).exitCode, 0);
        const ToolRun again = tool({"importovat", db.url}, reportBlock("Novák", "2B", 3, 1));
        QVERIFY2(again.exitCode == 0 && again.out.startsWith("Tento blok už byl importován"), qPrintable(again.out));
        QCOMPARE(db.count(), 3);
        // A part not looked at (damaged UTF-16) makes the exit 1 and is named, though the block beside it is taken.
        const QString halfCharacter = QString(QChar(0xD800));
        const ToolRun partly =
            tool({"importovat", db.url},
                 "From: a@b\nSubject: x\nContent-Type: multipart/mixed; boundary=X\n\n--X\n\n" +
                     reportBlock("Horák", "2B", 1, 0) +
                     "\n--X\nContent-Type: text/plain; charset=utf-16le\nContent-Transfer-Encoding: base64\n\n" +
                     QByteArray(reinterpret_cast<const char*>(halfCharacter.utf16()), 2).toBase64() + "\n--X--\n");
        QVERIFY2(
            partly.exitCode == 1 && partly.out.contains("Zapsáno: Horák") &&
                partly.err.contains("neprohlédnuto: zpráva od a@b, předmět „x“: část v kódování UTF-16 je poškozená"),
            qPrintable(partly.out + partly.err));
        QCOMPARE(db.count(), 4);
        const QList<QVariant> r = db.first("SELECT \"CasStrt\", \"CasEnd\", \"Datum\", \"TypZkous\" FROM \"Prehled\"");
        QCOMPARE(QVariantList({r.value(0).toTime(), r.value(1).toTime(), r.value(2).toDate(), r.value(3).toInt()}),
                 QVariantList({QTime(10, 5), QTime(10, 50), QDate(2024, 5, 2), 3}));

        const QString results = tool({"vysledky", db.url}).out;
        const QRegularExpression table(
            "Třída 2B\\n.*\\n  Dvořák\\s+1\\s+5\\s+0\\s+100[.,]00 %\\n  Horák\\s+1\\s+1\\s+0\\s+100[.,]00 %  není v "
            "seznamu třídy\\n  Novák\\s+2\\s+5\\s+2\\s+71[.,]43 %\\n  Šebek\\s+0\\s+0\\s+0\\s+–\\n");
        QVERIFY2(table.match(results).hasMatch(), qPrintable(results));
        const QString oneClass = tool({"vysledky", db.url, "--trida", "3A"}).out;
        QVERIFY(oneClass.contains("Nov;ák") && !oneClass.contains("2B"));
        // The CSV as the window exports it, and a pupil's runs against the stored rows.
        const auto fields = [](const QString& csv) {
            QList<QStringList> rows;
            for (const QString& line : csv.split("\r\n", Qt::SkipEmptyParts))
                rows << line.split(';');
            return rows;
        };
        QCOMPARE(
            fields(tool({"vysledky", db.url, "--trida", "2B", "--od", "2.5.2024", "--do", "2024-05-02", "--csv"}).out),
            (QList<QStringList>{{"Období: 2. 5. 2024 – 2. 5. 2024"},
                                {"Třída", "Příjmení", "Běhů", "Příklady dobře", "Příklady špatně", "Úspěšnost (%)",
                                 "Poslední běh", "Poznámka"},
                                {"2B", "Dvořák", "1", "5", "0", "100,00", "02.05.2024", ""},
                                {"2B", "Horák", "1", "1", "0", "100,00", "02.05.2024", "není v seznamu třídy"},
                                {"2B", "Novák", "2", "5", "2", "71,43", "02.05.2024", ""},
                                {"2B", "Šebek", "0", "0", "0", "", "", ""}}));
        // Two runs of the same minute, in either order.
        QList<QStringList> history = fields(tool({"historie", db.url, "Novák", "2B", "--csv"}).out).mid(1);
        std::sort(history.begin() + qMin<qsizetype>(1, history.size()), history.end());
        QCOMPARE(history, (QList<QStringList>{
                              {"Datum", "Začátek", "Konec", "Příklady dobře", "Příklady špatně", "Úspěšnost (%)", "Odkud"},
                              {"02.05.2024", "10:05", "10:50", "2", "1", "66,67", "e-mailem"},
                              {"02.05.2024", "10:05", "10:50", "3", "1", "75,00", "e-mailem"}}));
        QCOMPARE(tool({"vysledky", db.url, "--od", "31.2.2024"}).exitCode, 2);
        for (const char* help : {"-h", "--help"})
            QCOMPARE(tool({help}).out, tool({"napoveda"}).out);
    }

    // Blocks as they really arrive, each through `dekodovat`, `importovat` and `vysledky` on either engine. A refused
    // one (`reason`) is refused by both with exit 1, said the same (or, where `importovat` finds no block or a shorter
    // one in the text, `shown`); an accepted one is shown, escaped, imported quietly and as written. No control
    // character ever reaches the terminal.
    void blocks_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("timeZone");
        const auto row = [](const char* name, const QByteArray& input, const QString& reason,
                            const QString& shown = QString(), const QByteArray& zone = QByteArray()) {
            for (const char* engine : {"sqlite", "postgresql"})
                QTest::addRow("%s: %s", engine, name) << int(*engine == 'p') << input << reason << shown << zone;
        };
        const QString good = report("Novák", "2B", 1, 1);
        row("cut at a line end", reportBlock("Novák", "2B", 1, 1).left(56), "neúpln");
        row("a letter", "Dobrý den, posílám.", "Skupina č. 1", "V souboru není blok s výsledky");
        row("controls in a group", "4b 00 \x1b[2J\x07", "Skupina č. 3", "Blok nelze dekódovat: Po dekódování");
        row("counts", encoded(QString(good).replace("Celkem odpovědí: 2", "Celkem odpovědí: 3")), "dohromady");
        row("percentage", encoded(QString(good).replace("(50,00%)", "(51,00%)")), "procenta");
        row("start after end", encoded(QString(good).replace("10:05", "12:05")), "po jeho konci");
        row("name too long", reportBlock(QString(51, 'x'), "2B", 1, 1), "nejvýš 50");
        row("class too long", reportBlock("Novák", QString(11, 'x'), 1, 1), "nejvýš 10");
        row("NUL in a name", reportBlock(QString("No") + QChar(0) + "vák", "2B", 1, 1), "NUL");
        row("Czech and Chinese letters", reportBlock("Šárka Ěřínová 中", "4.C", 0, 0), "", "Šárka Ěřínová ?");
        row("controls in a name", reportBlock("A\x1b]0;x\x07\\B", "2\x1b[B", 1, 0), "", "A\\x1b]0;x\\x07\\\\B");
        row("UTF-16 with mark",
            QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(QString(encoded(good))), "",
            "Novák");
        row("UTF-16 without mark", QStringEncoder(QStringConverter::Utf16BE)(QString(encoded(good))), "", "Novák");
        row("summer time night",
            encoded(
                report("Letní", "2B", 1, 0).replace("02.05.2024 10:05", "31.03.2024 02:30").replace("10:50", "03:10")),
            "", "Letní", "Europe/Prague");
    }
    void blocks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        QFETCH(QByteArray, timeZone);
        STORE_DATABASE(db);
        // A server database set to the old string rules, whose warnings would carry a name's controls.
        if (db.kind == Database::Kind::Postgres)
            QVERIFY(db.exec({"ALTER DATABASE \"" + db.name + "\" SET standard_conforming_strings = off"}));
        if (!timeZone.isEmpty())
            qputenv("TZ", timeZone);
        const ToolRun decoded = tool({"dekodovat"}, input);
        const ToolRun imported = tool({"importovat", db.url}, input);
        const ToolRun results = tool({"vysledky", db.url});
        qunsetenv("TZ");
        for (const ToolRun& run : {decoded, imported, results})
            QVERIFY2(!(run.out + run.err).contains(QRegularExpression("[\\x00-\\x08\\x0b-\\x1f\\x7f]")),
                     qPrintable(run.out + run.err));
        if (!reason.isEmpty()) {
            QVERIFY2(decoded.exitCode == 1 && decoded.out.isEmpty() &&
                         decoded.err.startsWith("Blok nelze dekódovat: ") && decoded.err.contains(reason),
                     qPrintable(decoded.err));
            QVERIFY2(imported.exitCode == 1 && imported.err.startsWith(shown.isEmpty() ? decoded.err : shown),
                     qPrintable(imported.err));
            QCOMPARE(db.count(), 0);
            return;
        }
        for (const ToolRun& run : {decoded, imported, results})
            QVERIFY2(run.exitCode == 0 && run.err.isEmpty() && run.out.contains(shown), qPrintable(run.out + run.err));
        QCOMPARE(db.first("SELECT \"CasStrt\" FROM \"Prehled\"").value(0).toTime(),
                 timeZone.isEmpty() ? QTime(10, 5) : QTime(2, 30));
    }

    // A block the table refuses is left out alone: the others of its transaction are written, its fingerprint is not.
    void refusedBlockAlone_data() { addEngineRows(); }
    void refusedBlockAlone()
    {
        STORE_DATABASE(db);
        QVERIFY(db.exec({db.kind == Database::Kind::Sqlite
                             ? "DROP TABLE Prehled"
                             : "ALTER TABLE \"Prehled\" ADD CONSTRAINT kratke CHECK (length(\"Prijmeni\") < 10)"}));
        if (db.kind == Database::Kind::Sqlite)
            QVERIFY(db.exec({"CREATE TABLE Prehled (Prijmeni CHECK (length(Prijmeni) < 10), Trida, Spravne, Chybne, "
                             "CasStrt, CasEnd, Datum, Prihlasenjako, TypZkous)"}));
        const ToolRun run = tool({"importovat", db.url}, reportBlock("Novák", "2B", 1, 0) + "\n" +
                                                             reportBlock("Dlouhopříjmení", "2B", 1, 0) + "\n" +
                                                             reportBlock("Dvořák", "2B", 1, 0));
        QVERIFY2(run.exitCode == 1 && run.out.count("Zapsáno") == 2 &&
                     run.err.startsWith("standardní vstup, blok 2: ") && run.err.count(QLatin1Char('\n')) == 1,
                 qPrintable(run.out + run.err));
        QCOMPARE(db.count(), 2);
        QCOMPARE(db.count("1 = 1", "ImportovaneBloky"), 2);
    }

    // A cell that a spreadsheet would run as a formula gets an apostrophe, also behind blanks or quotes.
    void csvGuard_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("number then link") << "=2+HYPERLINK(\"x\")"
                                          << "\"'=2+HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus digit") << "-5"
                                     << "'-5";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("carriage return") << "\r=1"
                                         << "\"'\r=1\"";
        QTest::newRow("after blanks") << "   =1"
                                      << "'   =1";
        QTest::newRow("after a quote") << "\"=1"
                                       << "\"'\"\"=1\"";
        QTest::newRow("after an apostrophe") << "'=1"
                                             << "''=1";
        QTest::newRow("a name") << "Nováková-Dvořáková"
                                << "Nováková-Dvořáková";
        QTest::newRow("semicolon") << "A;B"
                                   << "\"A;B\"";
    }
    void csvGuard()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(CsvText::field(cell), written);
    }

    // The periods around a day: the week from Monday, the month, the half-year and the school year.
    void periods_data()
    {
        using K = ClassResults::Period::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("week") << int(K::Week) << QDate(2026, 12, 6) << QDate(2026, 11, 30) << QDate(2026, 12, 6);
        QTest::newRow("February") << int(K::Month) << QDate(2028, 2, 10) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("half-year in January")
            << int(K::HalfYear) << QDate(2025, 1, 31) << QDate(2024, 9, 1) << QDate(2025, 1, 31);
        QTest::newRow("half-year's first day")
            << int(K::HalfYear) << QDate(2025, 2, 1) << QDate(2025, 2, 1) << QDate(2025, 6, 30);
        QTest::newRow("half-year in the holidays")
            << int(K::HalfYear) << QDate(2025, 8, 1) << QDate(2025, 2, 1) << QDate(2025, 6, 30);
        QTest::newRow("school year in June")
            << int(K::SchoolYear) << QDate(2025, 6, 30) << QDate(2024, 9, 1) << QDate(2025, 8, 31);
        QTest::newRow("school year's first day")
            << int(K::SchoolYear) << QDate(2025, 9, 1) << QDate(2025, 9, 1) << QDate(2026, 8, 31);
    }
    void periods()
    {
        QFETCH(int, kind);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const ClassResults::Period p = ClassResults::Period::of(ClassResults::Period::Kind(kind), today);
        QCOMPARE(QList<QDate>({p.from, p.to}), QList<QDate>({from, to}));
    }

    // A run at 23:59 on 31 January belongs to the first half-year; one on 1 February to the second.
    void periodEdges_data() { addEngineRows(); }
    void periodEdges()
    {
        STORE_DATABASE(db);
        {
            DatabaseConnection connection(db.config);
            QVERIFY(connection.open() && connection.beginWrite());
            for (const QDate day : {QDate(2024, 8, 31), QDate(2024, 9, 1), QDate(2025, 1, 31), QDate(2025, 2, 1)})
                QVERIFY(SchoolSchema::appendRun(
                    connection, {"Novák", "2B", day.month(), 1, QTime(23, 0), QTime(23, 59), day, "zak"}));
            QVERIFY(connection.commit());
        }
        using K = ClassResults::Period::Kind;
        const QList<QPair<QDate, QList<qint64>>> expected = {
            {QDate(2025, 1, 15), {2, 1 + 9, 2}}, // 1 September and 31 January
            {QDate(2025, 2, 10), {1, 2, 1}},     // 1 February
        };
        for (const auto& [today, figures] : expected) {
            DatabaseConnection connection(db.config);
            QList<ClassResults::Pupil> pupils;
            QVERIFY(connection.open() &&
                    ClassResults::loadPupils(connection, pupils, ClassResults::Period::of(K::HalfYear, today)));
            QCOMPARE(pupils.size(), 1);
            QCOMPARE(QList<qint64>({pupils[0].runs, pupils[0].right, pupils[0].wrong}), figures);
        }
    }

    // A pupil renamed into another (merged), a class renamed, each undone, while the pupils' program stores runs under
    // the old name and another: exactly the moved rows go back, the runs stored meanwhile stay where they were stored.
    void renaming_data() { addEngineRows(); }
    void renaming()
    {
        STORE_DATABASE(db);
        {
            DatabaseConnection connection(db.config);
            QVERIFY(connection.open() && connection.beginWrite());
            for (const char* name : {"Novák Jan", "Novák Jan", "Novák"})
                QVERIFY(SchoolSchema::appendRun(
                    connection, {name, "2B", 4, 1, QTime(9, 0), QTime(9, 40), QDate(2024, 5, 2), "zak"}));
            QVERIFY(connection.exec({"INSERT INTO \"Zaci\" (\"Prijmeni\", \"Trida\") VALUES ('Novák', '2B')"}) &&
                    connection.commit());
        }
        const auto runsOf = [&db](const char* surname, const char* className = "2B") {
            return db.count(QStringLiteral("\"Prijmeni\" = '%1' AND \"Trida\" = '%2'").arg(surname, className));
        };
        std::atomic<int> failures = 0;
        QThread* writer = QThread::create([&failures] {
            for (int i = 0; i < 10; ++i)
                for (const char* name : {"Novák Jan", "Souběžný"}) {
                    RunState run;
                    run.profileSurname = name, run.profileClass = "2B", run.examplesRight = 1;
                    qint32 totals[2];
                    failures += SchoolStore::storeResultsAndReadTotals(run, QDateTime::currentDateTime(), "zak",
                                                                       totals[0], totals[1])
                                    .failed;
                }
        });
        writer->start();
        const ToolRun merged = tool({"prejmenovat", db.url, "Novák Jan", "2B", "Novák", "2B"});
        QVERIFY2(merged.exitCode == 0 &&
                     merged.out.startsWith("Změna č. 1: Novák Jan, třída 2B → Novák, třída 2B (sloučeno)"),
                 qPrintable(merged.out + merged.err));
        QVERIFY(runsOf("Novák") >= 3);
        const ToolRun undone = tool({"vratit", db.url});
        QVERIFY2(undone.exitCode == 0 && undone.out.startsWith("Vrácena změna č. 1"),
                 qPrintable(undone.out + undone.err));
        {
            DatabaseConnection connection(db.config);
            QVERIFY(connection.open());
            const PupilRenaming::Outcome renamed = PupilRenaming::renameClass(connection, "2B", "2.B");
            QVERIFY2(renamed.ok, qPrintable(connection.failure()));
            QVERIFY(PupilRenaming::undo(connection).ok);
        }
        writer->wait();
        delete writer;
        QCOMPARE(failures.load(), 0);
        QCOMPARE(QList<int>({runsOf("Novák Jan"), runsOf("Novák"), runsOf("Souběžný"), db.count("\"Trida\" = '2.B'")}),
                 QList<int>({2 + 10, 1, 10, 0}));
        QCOMPARE(db.count("\"Prijmeni\" = 'Novák' AND \"Trida\" = '2B'", "Zaci"), 1);

        // A moved row changed since: the change is no longer undone, and nothing moves.
        QCOMPARE(tool({"prejmenovat", db.url, "Novák", "2B", "Nováková", "2B"}).exitCode, 0);
        QVERIFY(db.exec({"UPDATE \"Prehled\" SET \"Spravne\" = 9 WHERE \"Prijmeni\" = 'Nováková'"}));
        QVERIFY(tool({"vratit", db.url}).err.contains("už nelze vrátit"));
        QCOMPARE(QList<int>({runsOf("Nováková"), db.count("\"Prijmeni\" = 'Nováková'", "Zaci")}), QList<int>({1, 1}));
    }

    // Of imports of one block racing each other, one records it and the others say it is there already, all with 0.
    void racingImports_data() { addEngineRows(); }
    void racingImports()
    {
        STORE_DATABASE(db);
        QTemporaryDir dir;
        QProcess shell;
        shell.start("bash",
                    {"-c",
                     "for i in 1 2 3 4 5 6 7 8; do (\"$0\" importovat \"$1\" < \"$2\" || echo SELHALO) & done; wait",
                     buildDir + "/tools/kvizmat-ucitel", db.url,
                     writeFile(dir.filePath("blok.txt"), reportBlock("Souběžný", "2B", 2, 1))});
        QVERIFY(shell.waitForFinished(60000));
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        QVERIFY2(out.count("Zapsáno") == 1 && out.count("už byl importován") == 7 && out.count('\n') == 8,
                 qPrintable(out));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString()); // no driver noise
        QCOMPARE(db.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTeacherTool)
#include "tst_teachertool.moc"
