#pragma once
// A script of what a teacher does in a document window's source editor, one step a line, in a
// text form that reads back (so that a failing run can be replayed and cut down by hand):
//
//   text short 2            the text the window opens on: short text 2, or "text long"
//   type 500 "Haus _x_"     caret put (a click) at 500‰ of the characters in view, then the keys
//   return 250              the same place rule, then Return
//   backspace-marker 3      caret after the 3rd gap marker in view (counted round), Backspace
//   gap 120 4               caret at 120‰, Shift+Right 4 times (0: none), then Ctrl+G
//   undo, redo, ctrl-end, page-up, page-down, select-all-delete        their keys
//   click 700               a click at 700‰ of the characters in view
//   paste 300 "a\nb _c_"    the clipboard set to the text, caret at 300‰, Ctrl+V
//   remove-all-gaps         the Edit menu's item
//   nth 7 apply             the n-th word test's slider to 7, then Apply (or cancel)
//   ctest                   the C-test inspector's button
//   mark 2                  the word-class pop-up's item 2 (counted round), then Mark
//   save, revert            saved to a package; Revert to Saved (as the File menu allows it)
//   resize 3                the window to size 3 of SIZES
//   scroll 400              the scroll bar to 400‰ of its range
//   wheel -2                the wheel over the text, two notches towards the end
//
// Places are counted in the characters in view, so that a step does what it says also after the
// steps before it were cut away, and every edit happens where the teacher looks. Texts are quoted
// with \n, \r, \" and \\ escaped.

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <random>
#include <vector>

namespace editor_script {

enum class Kind {
    Text,
    Type,
    Return,
    BackspaceMarker,
    Gap,
    Undo,
    Redo,
    CtrlEnd,
    PageUp,
    PageDown,
    SelectAllDelete,
    Click,
    Paste,
    RemoveAllGaps,
    Nth,
    CTest,
    Mark,
    Save,
    Revert,
    Resize,
    Scroll,
    Wheel,
};

struct Step {
    Kind kind = Kind::Undo;
    int a = 0;
    int b = 0;
    QString text;
};

// Each kind's name and what follows it: how many numbers, and whether a quoted text.
struct Form {
    Kind kind;
    const char *name;
    int numbers;
    bool quoted;
};
inline constexpr std::array FORMS{
    Form{Kind::Text, "text", 0, false},
    Form{Kind::Type, "type", 1, true},
    Form{Kind::Return, "return", 1, false},
    Form{Kind::BackspaceMarker, "backspace-marker", 1, false},
    Form{Kind::Gap, "gap", 2, false},
    Form{Kind::Undo, "undo", 0, false},
    Form{Kind::Redo, "redo", 0, false},
    Form{Kind::CtrlEnd, "ctrl-end", 0, false},
    Form{Kind::PageUp, "page-up", 0, false},
    Form{Kind::PageDown, "page-down", 0, false},
    Form{Kind::SelectAllDelete, "select-all-delete", 0, false},
    Form{Kind::Click, "click", 1, false},
    Form{Kind::Paste, "paste", 1, true},
    Form{Kind::RemoveAllGaps, "remove-all-gaps", 0, false},
    Form{Kind::Nth, "nth", 1, false},
    Form{Kind::CTest, "ctest", 0, false},
    Form{Kind::Mark, "mark", 1, false},
    Form{Kind::Save, "save", 0, false},
    Form{Kind::Revert, "revert", 0, false},
    Form{Kind::Resize, "resize", 1, false},
    Form{Kind::Scroll, "scroll", 1, false},
    Form{Kind::Wheel, "wheel", 1, false},
};

inline const Form &form_of(Kind kind)
{
    for (const Form &form : FORMS)
        if (form.kind == kind)
            return form;
    return FORMS[0];
}

// The window sizes a resize picks from: the smallest a window may be, and some between.
inline const std::array<QSize, 6> SIZES{QSize(640, 480), QSize(700, 530),  QSize(820, 600),
                                        QSize(960, 700), QSize(1040, 760), QSize(1180, 860)};

// The text a script opens on: "short N" or "long"; for Kind::Text, `a` is N and `b` is 1 for long.
inline QString text_name(const Step &step)
{
    return step.b ? QStringLiteral("long") : QStringLiteral("short %1").arg(step.a);
}

inline QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return out + u'"';
}

inline QString to_text(const Step &step)
{
    const Form &form = form_of(step.kind);
    QString line = QString::fromLatin1(form.name);
    if (step.kind == Kind::Text)
        return line + u' ' + text_name(step);
    if (form.numbers > 0)
        line += u' ' + QString::number(step.a);
    if (step.kind == Kind::Gap)
        line += u' ' + QString::number(step.b);
    if (step.kind == Kind::Nth)
        line += step.b ? QStringLiteral(" apply") : QStringLiteral(" cancel");
    if (form.quoted)
        line += u' ' + quoted(step.text);
    return line;
}

// The quoted text at the start of `rest`, unescaped; nothing when it is not one.
inline std::optional<QString> unquoted(QStringView rest)
{
    if (rest.size() < 2 || rest.front() != u'"' || rest.back() != u'"')
        return std::nullopt;
    QString text;
    for (qsizetype i = 1; i + 1 < rest.size(); ++i) {
        QChar c = rest[i];
        if (c == u'\\' && i + 2 < rest.size()) {
            c = rest[++i];
            c = c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
        }
        text += c;
    }
    return text;
}

inline std::optional<Step> parse(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype quote = trimmed.indexOf(u'"');
    const QStringList words = (quote < 0 ? trimmed : trimmed.left(quote)).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    for (const Form &form : FORMS) {
        if (words[0] != QLatin1String(form.name))
            continue;
        Step step{form.kind, 0, 0, {}};
        if (form.kind == Kind::Text) {
            step.b = words.value(1) == QLatin1String("long");
            step.a = words.value(2).toInt();
            return step;
        }
        if (form.numbers > 0)
            step.a = words.value(1).toInt();
        if (form.kind == Kind::Gap)
            step.b = words.value(2).toInt();
        if (form.kind == Kind::Nth)
            step.b = words.value(2) == QLatin1String("apply");
        if (form.quoted) {
            const std::optional<QString> text = quote < 0 ? std::nullopt : unquoted(QStringView(trimmed).mid(quote));
            if (!text)
                return std::nullopt;
            step.text = *text;
        }
        return step;
    }
    return std::nullopt;
}

// The steps of a script's text, one a line; empty lines and lines starting with # are skipped.
// A line that reads as no step makes the whole script unreadable (nothing).
inline std::optional<std::vector<Step>> parse_script(const QString &script)
{
    std::vector<Step> steps;
    for (const QString &line : script.split(u'\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const std::optional<Step> step = parse(line);
        if (!step)
            return std::nullopt;
        steps.push_back(*step);
    }
    return steps;
}

inline QString script_text(const std::vector<Step> &steps)
{
    QStringList lines;
    for (const Step &step : steps)
        lines << to_text(step);
    return lines.join(u'\n');
}

// What a teacher types: German and Hebrew letters, gap markers and whole gaps.
inline const QStringList TYPED = {
    QStringLiteral("Haus "),   QStringLiteral("Straße "), QStringLiteral("über "), QStringLiteral("Äpfel"),
    QStringLiteral("שלום "),   QStringLiteral("עברית"),   QStringLiteral("_"),     QStringLiteral("_Kopf_ "),
    QStringLiteral("_שלום_ "), QStringLiteral("x"),       QStringLiteral(" "),     QStringLiteral("dog [Hund]"),
};

// What a teacher pastes: marked-up text over several lines, with every gap form.
inline const QStringList PASTED = {
    QStringLiteral("Sie _went [go]_ weg.\nDas _Haus/Heim_ ist _groß (2cr)_.\n"),
    QStringLiteral("_went [went/go/gone]_ und _lief [laufen] (2cr)_\nשלום _עולם_ ist Hebräisch.\n"),
    QStringLiteral("_New\nYork [city]_ liegt _weit <far>_ weg."),
    QStringLiteral("Zeile eins\nZeile _zwei_\n\nZeile drei _[islands/mountains/forests]_ Ende"),
    QStringLiteral("a _b_\r\nc _Haus_ Haus\r\n"),
    QStringLiteral("_got/received [get] (2cr)_ _house_ house"),
};

// The kinds named in `names` (separated by commas), for leaving them out of random scripts.
inline QList<Kind> kinds_named(const QString &names)
{
    QList<Kind> kinds;
    for (const QString &name : names.split(u',', Qt::SkipEmptyParts))
        for (const Form &form : FORMS)
            if (name.trimmed() == QLatin1String(form.name))
                kinds << form.kind;
    return kinds;
}

// A random script of `count` steps after its text line, without the kinds `left_out` (to look
// past a fault already known). The long text leaves out wiping the text, which would only time a
// reload of the whole text again and again.
inline std::vector<Step> random_script(unsigned seed, int count, Step text, const QList<Kind> &left_out = {})
{
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The kinds, each as often as the number beside it.
    std::vector<std::pair<Kind, int>> weights{
        {Kind::Type, 14},   {Kind::Return, 6}, {Kind::BackspaceMarker, 6},
        {Kind::Gap, 9},     {Kind::Undo, 8},   {Kind::Redo, 4},
        {Kind::CtrlEnd, 2}, {Kind::PageUp, 2}, {Kind::PageDown, 2},
        {Kind::Click, 5},   {Kind::Paste, 6},  {Kind::RemoveAllGaps, 2},
        {Kind::Nth, 3},     {Kind::CTest, 2},  {Kind::Mark, 2},
        {Kind::Save, 2},    {Kind::Revert, 2}, {Kind::Resize, 3},
        {Kind::Scroll, 4},  {Kind::Wheel, 4},  {Kind::SelectAllDelete, text.b ? 0 : 1},
    };
    int total = 0;
    for (auto &[kind, weight] : weights) {
        if (left_out.contains(kind))
            weight = 0;
        total += weight;
    }
    std::vector<Step> steps{text};
    for (int i = 0; i < count; ++i) {
        int drawn = pick(0, total - 1);
        Kind kind = weights.front().first;
        for (const auto &[candidate, weight] : weights) {
            if (drawn < weight) {
                kind = candidate;
                break;
            }
            drawn -= weight;
        }
        Step step{kind, 0, 0, {}};
        switch (kind) {
        case Kind::Type:
            step.a = pick(0, 1000);
            for (int words = pick(1, 3); words > 0; --words)
                step.text += TYPED[pick(0, int(TYPED.size()) - 1)];
            break;
        case Kind::Paste:
            step.a = pick(0, 1000);
            step.text = PASTED[pick(0, int(PASTED.size()) - 1)];
            break;
        case Kind::Return:
        case Kind::Click:
        case Kind::Scroll:
            step.a = pick(0, 1000);
            break;
        case Kind::BackspaceMarker:
        case Kind::Mark:
            step.a = pick(0, 9);
            break;
        case Kind::Gap:
            step.a = pick(0, 1000);
            step.b = pick(0, 2) ? 0 : pick(1, 8);
            break;
        case Kind::Nth:
            step.a = pick(1, 20);
            step.b = pick(0, 2) != 0;
            break;
        case Kind::Resize:
            step.a = pick(0, int(SIZES.size()) - 1);
            break;
        case Kind::Wheel:
            step.a = pick(0, 1) ? pick(1, 3) : -pick(1, 3);
            break;
        default:
            break;
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace editor_script
