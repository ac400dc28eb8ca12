// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own texts follow the user's language: this test starts itself again
// under each LANGUAGE, where the real window, with the translator the program installs,
// prints its menu and the names screen readers hear.
#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>
#include <cstdio>

#include "PreferencesDialog.h"
#include "Translations.h"
#include "WindowFixture.h"

namespace {

// The argument that makes main run printTexts instead of the tests. textsFollowTheLanguage passes
// it as the only argument, which is why main checks for argc == 2.
const char* const PrintTexts = "--print-texts";

// In the restarted copy: the texts, one a line.
int printTexts(int argc, char** argv) {
    QApplication application(argc, argv);
    // The locale comes from the LANGUAGE and LANG that the parent set in this copy's environment.
    // When translatorFor returns none, nothing is installed and the texts stay as written in the
    // source.
    const std::unique_ptr<QTranslator> translator = translatorFor(QLocale::system());
    // The translator is installed before the window exists, so the texts it sets while it is being
    // built already go through it.
    if (translator) QCoreApplication::installTranslator(translator.get());
    fixture::Window w;
    w.load();
    QStringList texts;
    // Separators have no text and are skipped, so the menu entries fill the first lines of the
    // list in the same order as the expected list.
    for (const QAction* action : w.window->findChild<QMenu*>("clockMenu")->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    // The tooltip is expected to be the same in both languages; only the accessible name and
    // description are translated.
    texts << w.control("exitButton")->accessibleName()
          << w.control("exitButton")->accessibleDescription() << w.control("exitButton")->toolTip();
    // Triggering the action opens the preferences dialog, whose title is the last text printed.
    w.window->findChild<QAction*>("preferencesAction")->trigger();
    texts << w.window->findChild<PreferencesDialog*>()->windowTitle();
    // One text per line, with a newline after the last one; the parent splits on '\n', which
    // leaves one empty item at the end.
    std::fputs(qPrintable(texts.join('\n') + '\n'), stdout);
    return 0;
}

}  // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void swedishIsComplete();
};

// Each row gives LANGUAGE (empty means not set), LANG, and the eleven texts in the order
// printTexts prints them.
void TestTranslations::textsFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");
    const QStringList english = {"Chimes",
                                 "Speak the time over the flag",
                                 "Quiet at night, 22:00\u201307:00",
                                 "Keep above other windows",
                                 "Start with the desktop session",
                                 "Preferences\u2026",
                                 "Quit",
                                 "Quit Horatell",
                                 "Key: Esc",
                                 "Utg\u00e5ng (Esc)",
                                 "Horatell Preferences"};
    const QStringList swedish = {"Klockslag",
                                 "S\u00e4g tiden \u00f6ver flaggan",
                                 "Tyst p\u00e5 natten, 22:00\u201307:00",
                                 "H\u00e5ll ovanf\u00f6r andra f\u00f6nster",
                                 "Starta med skrivbordssessionen",
                                 "Inst\u00e4llningar\u2026",
                                 "Avsluta",
                                 "Avsluta Horatell",
                                 "Tangent: Esc",
                                 "Utg\u00e5ng (Esc)",  // the tooltips stay as they are
                                 "Inst\u00e4llningar f\u00f6r Horatell"};
    QTest::newRow("LANGUAGE=sv") << "sv"
                                 << "C.UTF-8" << swedish;
    QTest::newRow("LANGUAGE=sv_SE, English locale") << "sv_SE"
                                                    << "en_GB.UTF-8" << swedish;
    // A list of languages: German, which the English rows show has no translation, is passed over
    // for Swedish.
    QTest::newRow("Swedish second") << "de:sv"
                                    << "C.UTF-8" << swedish;
    QTest::newRow("LANG=sv_SE.UTF-8") << ""
                                      << "sv_SE.UTF-8" << swedish;
    // LANGUAGE ranks above LANG here: the English texts win over a Swedish LANG.
    QTest::newRow("LANGUAGE=en") << "en"
                                 << "sv_SE.UTF-8" << english;
    QTest::newRow("German") << "de"
                            << "de_DE.UTF-8" << english;
    QTest::newRow("C") << ""
                       << "C" << english;
}

void TestTranslations::textsFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All four variables are removed first so that the tester's own settings cannot reach the
    // copy; only the row's values remain.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) environment.remove(name);
    if (!language.isEmpty()) environment.insert("LANGUAGE", language);
    environment.insert("LANG", lang);
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(), {PrintTexts});
    // A copy that hangs fails here after 60 s; one that crashes fails the exit-code check.
    QVERIFY(copy.waitForFinished(60000));
    QCOMPARE(copy.exitCode(), 0);
    const QStringList texts = QString::fromUtf8(copy.readAllStandardOutput()).split('\n');
    // Only the first expected.size() lines are compared, which drops the empty item after the
    // final newline.
    QCOMPARE(texts.mid(0, expected.size()), expected);
}

// Every text of the program has its Swedish, and nothing is left over from texts gone.
void TestTranslations::swedishIsComplete() {
    // HORATELL_SOURCE_DIR must name the source tree, or the open fails.
    QFile file(qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/translations/horatell_sv.ts");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader ts(&file);
    int messages = 0;
    while (!ts.atEnd()) {
        if (ts.readNext() == QXmlStreamReader::StartElement &&
            ts.name() == QLatin1String("translation")) {
            ++messages;
            // Any type attribute fails the test and is printed. In Qt's .ts format it marks a
            // message as unfinished or vanished.
            const QString type = ts.attributes().value("type").toString();
            QVERIFY2(type.isEmpty(), qPrintable(type));
            // readElementText also moves the reader past the end of the element.
            QVERIFY(!ts.readElementText().isEmpty());
        }
    }
    QVERIFY(!ts.hasError());
    // A floor on the count, so a file that has lost most of its messages does not pass.
    QVERIFY(messages > 40);
}

int main(int argc, char** argv) {
    // The restarted copy leaves here before QTest sees the arguments.
    if (argc == 2 && qstrcmp(argv[1], PrintTexts) == 0) return printTexts(argc, argv);
    QApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
