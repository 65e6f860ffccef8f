#pragma once
// The gap forms a teacher writes, each with the sheet it must give, written out by hand: the fill
// under both sizings, what stands behind it when the hints stand behind the gaps, the word bank
// entry and the key; and what removing the gap leaves. Shared by the generator's test, the tests
// of what the preview and the exports show, and those of the commands that remove gaps, so that
// every one of them is held to the same table.
//
// The settings are the defaults (gap length 2, credits shown, punctuation removed from hints and
// lower-cased, a fill per word), with the hint mode and the sizing of each case. A form stands in
// a sentence of its language; what a hint, a choice and the word bank make of a word's
// punctuation and capital depends on the language and on where in the sentence the gap stands.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace gap_forms {

enum HintMode : qint64 { BEFORE_TEXT = 0, BEHIND_GAPS = 1, BEHIND_TEXT_FOLDING = 2, BEHIND_TEXT = 3, NONE = 4 };
inline const QList<qint64> HINT_MODES = {BEFORE_TEXT, BEHIND_GAPS, BEHIND_TEXT_FOLDING, BEHIND_TEXT, NONE};
enum Sizing : qint64 { PROPORTIONAL = 0, EQUAL = 1 };

inline QString fill(int n)
{
    return QString(n, u'_');
}

struct Form {
    QString name;
    QString markup;
    QString proportional;  // the fill, two fill characters per letter
    QString equal;         // the fill, two fill characters per word
    qint64 credits;
    QString behind;       // behind the fill when the hints stand behind the gaps
    QStringList choices;  // a choice list behind the gaps (the correct option first): no fill, no "behind"
    QString bank;         // the word bank's entry, hints before or behind the text
    QString key;          // the key between its markers (a choice list behind the gaps: its ticked fields)
    QString removed;      // what removing the gap leaves: its first answer alone
    QString frame = {};   // the sentence the gap stands in, "%1" for the gap; "Sie %1 weg." when empty
    QString language = QStringLiteral("de");
    QStringList key_choices = {};  // the choices as the key writes them, where not as shown

    friend void PrintTo(const Form &form, std::ostream *os) { *os << form.name.toStdString(); }
};

inline const QList<Form> &forms()
{
    // clang-format off
    // name, markup, proportional, equal, credits, behind, choices, bank, key, removed
    static const QList<Form> all = {
        {"plain", "_house_", fill(10), fill(2), 1, "(house 1cr)", {}, "house", "house", "house"},
        {"alternatives", "_house/home_", fill(10), fill(2), 1, "(house 1cr)", {}, "house", "house/home", "house"},
        {"bracket hint", "_went [go]_", fill(8), fill(2), 1, "(go 1cr)", {}, "go", "went", "went"},
        {"bracket hint, German", "_schenkte [schenken]_", fill(16), fill(2), 1, "(schenken 1cr)", {},
         "schenken", "schenkte", "schenkte"},
        {"choice list", "_went [went/go/gone]_", fill(8), fill(2), 1, {}, {"went", "go", "gone"},
         "went", "went", "went"},
        {"choice list alone", "_[islands/mountains/forests]_", fill(14), fill(2), 1, {},
         {"islands", "mountains", "forests"}, "islands", "islands", "islands"},
        {"choice list with answer and credits", "_decision [decision/plan/idea] (3cr)_", fill(16), fill(2), 3, {},
         {"decision", "plan", "idea"}, "decision", "decision", "decision"},
        {"credits after the bracket", "_lief [laufen] (2cr)_", fill(8), fill(2), 2, "(laufen 2cr)", {},
         "laufen", "lief", "lief"},
        {"credits before the bracket", "_ging (2cr) [gehen]_", fill(8), fill(2), 2, "(gehen 2cr)", {},
         "gehen", "ging", "ging"},
        {"alternatives, bracket and credits", "_voted/decided [vote] (2cr)_", fill(10), fill(2), 2, "(vote 2cr)", {},
         "vote", "voted/decided", "voted"},
        {"blanks around the bracket", "_ sang  [ singen ]  (1 cr) _", fill(8), fill(2), 1, "(singen 1cr)", {},
         "singen", "sang", "sang"},
        {"credits with a blank", "_house (3 cr)_", fill(10), fill(2), 3, "(house 3cr)", {}, "house", "house", "house"},
        {"appendix", "_went <past>_", fill(8), fill(2), 1, "(went <past> 1cr)", {},
         "went <past>", "went <past>", "went"},
        {"line break inside", "_New\nYork [city]_", fill(6) + " " + fill(8), fill(2) + " " + fill(2), 1,
         "(city 1cr)", {}, "city", "New York", "New York"},
        {"line break and alternatives", "_swimming\npool/pond_", fill(16) + " " + fill(8), fill(2) + " " + fill(2), 1,
         "(swimming pool 1cr)", {}, "swimming pool", "swimming pool/pond", "swimming pool"},
        {"two words and a hint", "_swimming pool [place]_", fill(16) + " " + fill(8), fill(2) + " " + fill(2), 1,
         "(place 1cr)", {}, "place", "swimming pool", "swimming pool"},
        // What the answers say: punctuation, alternatives, the right choice and the case of hints.
        {"apostrophe", "_don't_", fill(8), fill(2), 1, "(don't 1cr)", {}, "don't", "don't", "don't",
         "We %1 know.", "en"},
        {"hyphen", "_well-known_", fill(18), fill(2), 1, "(well-known 1cr)", {}, "well-known", "well-known",
         "well-known", "It is a %1 song.", "en"},
        {"hyphen in a noun", "_e-mail_", fill(10), fill(2), 1, "(e-mail 1cr)", {}, "e-mail", "e-mail", "e-mail",
         "Send an %1 today.", "en"},
        {"abbreviation", "_Mr._", fill(4), fill(2), 1, "(Mr. 1cr)", {}, "Mr.", "Mr.", "Mr.", "We met %1 Smith.", "en"},
        {"initials", "_U.S._", fill(4), fill(2), 1, "(U.S. 1cr)", {}, "U.S.", "U.S.", "U.S.", "The %1 team won.",
         "en"},
        {"decimal point and percent", "_5.5%_", fill(4), fill(2), 1, "(5.5% 1cr)", {}, "5.5%", "5.5%", "5.5%",
         "Prices rose by %1 last year.", "en"},
        {"the sentence's full stop", "_centre._", fill(12), fill(2), 1, "(centre 1cr)", {}, "centre", "centre.",
         "centre.", "They live in the %1", "en"},
        {"quotation marks", "_\"yes\"_", fill(6), fill(2), 1, "(yes 1cr)", {}, "yes", "\"yes\"", "\"yes\"",
         "He said %1 twice.", "en"},
        {"alternatives in the key", "_voted/decided_", fill(10), fill(2), 1, "(voted 1cr)", {}, "voted",
         "voted/decided", "voted", "They %1 today.", "en"},
        {"choice list, the answer not first", "_went [go/went/gone]_", fill(8), fill(2), 1, {}, {"went", "go", "gone"},
         "went", "went", "went", "She %1 home.", "en"},
        {"name", "_Anna_", fill(8), fill(2), 1, "(Anna 1cr)", {}, "Anna", "Anna", "Anna", "We met %1 there.", "en"},
        {"name at a sentence's start", "_London_", fill(12), fill(2), 1, "(London 1cr)", {}, "London", "London",
         "London", "%1 is big.", "en"},
        {"I", "_I_", fill(2), fill(2), 1, "(I 1cr)", {}, "I", "I", "I", "Yes, %1 know.", "en"},
        {"a sentence's first word", "_The_", fill(6), fill(2), 1, "(the 1cr)", {}, "the", "The", "The",
         "%1 dog barked.", "en"},
        {"apostrophe at a sentence's start", "_It's_", fill(6), fill(2), 1, "(it's 1cr)", {}, "it's", "It's", "It's",
         "%1 late.", "en"},
        {"German noun", "_Gro\u00DFmutter_", fill(20), fill(2), 1, "(Gro\u00DFmutter 1cr)", {}, "Gro\u00DFmutter",
         "Gro\u00DFmutter", "Gro\u00DFmutter", "Sie besuchte die %1 gestern."},
        {"German noun at a sentence's start", "_Wolf_", fill(8), fill(2), 1, "(Wolf 1cr)", {}, "Wolf", "Wolf", "Wolf",
         "%1 und Schaf schliefen."},
        {"German pronoun at a sentence's start", "_Es_", fill(4), fill(2), 1, "(es 1cr)", {}, "es", "Es", "Es",
         "%1 war einmal ein K\u00F6nig."},
        {"German name", "_London_", fill(12), fill(2), 1, "(London 1cr)", {}, "London", "London", "London",
         "Sie fuhr nach %1 zur\u00FCck."},
        {"German name at a sentence's start", "_Anna_", fill(8), fill(2), 1, "(Anna 1cr)", {}, "Anna", "Anna", "Anna",
         "%1 lacht laut."},
        {"choice list holding the answer", "_Wolf [W\u00F6lfe/Wolf/Wolle]_", fill(8), fill(2), 1, {},
         {"Wolf", "W\u00F6lfe", "Wolle"}, "Wolf", "Wolf", "Wolf", "Da kam der %1 herein."},
        {"choice list at a sentence's start", "_Es [Es/Sie/Er]_", fill(4), fill(2), 1, {}, {"es", "sie", "er"}, "es",
         "Es", "Es", "%1 regnet heute.", "de", {"Es", "Sie", "Er"}},
        {"choice list without the answer", "_lief [rennen/laufen]_", fill(8), fill(2), 1, {}, {"rennen", "laufen"},
         "lief", "lief", "lief", "Er %1 schnell weg."},
        {"German abbreviation", "_z. B._", fill(2) + " " + fill(2), fill(2) + " " + fill(2), 1, "(z. B. 1cr)", {},
         "z. B.", "z. B.", "z. B.", "Wir kaufen Obst, %1 \u00C4pfel."},
        {"German abbreviation at a sentence's end", "_usw._", fill(6), fill(2), 1, "(usw. 1cr)", {}, "usw.", "usw.",
         "usw.", "Sie kauften \u00C4pfel, Birnen %1"},
    };
    // clang-format on
    return all;
}

inline const QString CHECKBOX = QString::fromUtf8("\u2B1C\uFE0E");
inline const QString CORRECT = QString::fromUtf8("\u2713");

// A choice list's fields, in the order given, the first option ticked when `ticked`.
inline QString choice_fields(const QStringList &choices, bool ticked)
{
    QStringList fields;
    for (qsizetype i = 0; i < choices.size(); ++i)
        fields << ((ticked && i == 0) ? CORRECT : CHECKBOX) + " " + choices[i];
    return "_" + fields.join(" ") + "_";
}

// The text with every choice list's fields in the order of their options: the order is drawn
// at random. Check boxes are written "☐" whichever way the reader shows them (the Word box, a
// box without its text-presentation selector), and a no-break space counts as a blank.
inline QString canonical(QString text)
{
    text.remove(QChar(0xFE0E));
    text.replace(QChar(0x2B1C), QChar(0x2610));
    text.replace(QChar(0x00A0), u' ');
    static const QRegularExpression list(QString::fromUtf8("_((?:[\u2610\u2713] [^_\u2610\u2713]*)+)_"));
    static const QRegularExpression field_start(QString::fromUtf8("(?=[\u2610\u2713] )"));
    QString result;
    qsizetype copied = 0;
    for (auto it = list.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList fields = m.captured(1).split(field_start, Qt::SkipEmptyParts);
        for (QString &field : fields)
            field = field.trimmed();
        std::sort(fields.begin(), fields.end(), [](const QString &a, const QString &b) { return a.mid(2) < b.mid(2); });
        result += text.mid(copied, m.capturedStart() - copied) + "_" + fields.join(" ") + "_";
        copied = m.capturedEnd();
    }
    return result + text.mid(copied);
}

// What the form gives in one hint mode and sizing.
struct Sheet {
    QString gap;                  // the gap's place in the exercise text
    QString key;                  // its place in the key, markers included
    std::optional<QString> bank;  // the word bank (its one entry, quoted), where there is one
};

inline Sheet sheet(const Form &form, qint64 hint_mode, qint64 sizing)
{
    const QString fill_text = sizing == EQUAL ? form.equal : form.proportional;
    const bool choice = hint_mode == BEHIND_GAPS && !form.choices.isEmpty();
    Sheet result;
    if (choice)
        result.gap = choice_fields(form.choices, false);
    else if (hint_mode == BEHIND_GAPS)
        result.gap = fill_text + form.behind;
    else
        result.gap = fill_text + QString("(%1cr)").arg(form.credits);
    result.key = choice ? choice_fields(form.key_choices.isEmpty() ? form.choices : form.key_choices, true)
                        : "_" + form.key + "_";
    if (hint_mode == BEFORE_TEXT || hint_mode == BEHIND_TEXT_FOLDING || hint_mode == BEHIND_TEXT)
        result.bank = "\"" + form.bank + "\"";
    return result;
}

// The sentence each form stands in, so that the blanks around a gap are checked too.
inline QString sentence(const QString &gap)
{
    return "Sie " + gap + " weg.";
}

// The same in the form's own sentence.
inline QString sentence(const Form &form, const QString &gap)
{
    return form.frame.isEmpty() ? sentence(gap) : form.frame.arg(gap);
}

inline const QStringList LANGUAGES = {QStringLiteral("de"), QStringLiteral("en")};

// A name of the form that a parameterised test can carry: letters, digits and "_".
inline std::string test_name(const Form &form)
{
    std::string name = form.name.toStdString();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A first sentence, then every gap form (or what removing it leaves), one after the other.
inline QString text_of_every_form(QString Form::*part)
{
    QStringList pieces;
    for (const Form &form : forms())
        pieces << form.*part;
    return QStringLiteral("Am Anfang steht ein ganzer Satz. Dann ") + pieces.join(QStringLiteral(" und dann ")) +
           QStringLiteral(" am Ende.");
}

// Whether anything of a gap's markup is left: a bracket, an alternative marker, an appendix or a
// credits mark.
inline bool holds_gap_markup(const QString &text)
{
    static const QRegularExpression markup(QStringLiteral("[\\[\\]/<>]|\\(\\d+\\s*cr\\)"));
    return markup.match(text).hasMatch();
}

}  // namespace gap_forms
