#pragma once
// A script of what a teacher does in a document window, one step a line, in a text form that
// reads back (so that a failing run can be replayed and cut down by hand):
//
//   text short 2            the text the window opens on: short text 2, or "text long"
// In the source editor:
//   type 500 "Haus _x_"     caret put (a click) at 500‰ of the characters in view, then the keys
//   return 250              the same place rule, then Return
//   backspace-marker 3      caret after the 3rd gap marker in view (counted round), Backspace
//   gap 120 4               caret at 120‰, Shift+Right 4 times (0: none), then Ctrl+G
//   ctrl-end, page-up, page-down, select-all-delete                    their keys
//   click 700               a click at 700‰ of the characters in view
//   paste 300 "a\nb _c_"    the clipboard set to the text, caret at 300‰, Ctrl+V
//   scroll 400              the scroll bar to 400‰ of its range
//   wheel -2                the wheel over the text, two notches towards the end
// In the source mode's sidebar:
//   nth 7 apply             the n-th word test's slider dragged to 7, then Apply; or cancel, or
//                           save (the document saved while the test shows), or preview (the mode
//                           switched to the preview while it shows)
//   ctest                   the C-test inspector's button
//   mark 2                  the word-class pop-up's item 2 (counted round), then Mark
// In the preview and the preview mode's sidebar:
//   click-preview 300       a click at 300‰ of the preview's characters in view
//   type-preview 300 "ab"   the same click, then the keys
//   field task "Wort"       the keys typed at the end of a field of the sidebar: task (the task
//                           text), scramble (the scrambled paragraphs' task text), distractors or
//                           fill (the fill character); a field that has the keys already types on
//   set gap_length 3        a control of the sidebar, named by its setting: a check box clicked, a
//                           radio group's option 3 clicked, a pop-up's item 3 chosen with the
//                           arrow keys, a slider moved by 3 presses of an arrow key (-3: back)
// In either mode:
//   show preview            the sidebar's mode switch (or "show source")
//   undo, redo              their keys, to whatever has the keys
//   remove-all-gaps         the Edit menu's item
//   save, revert            saved to a package; Revert to Saved (as the File menu allows it)
//   resize 3                the window to size 3 of SIZES
//
// A step of the other mode's views does nothing: the teacher cannot reach them. Places are
// counted in the characters in view, so that a step does what it says also after the steps before
// it were cut away, and every edit happens where the teacher looks. Texts are quoted with \n, \r,
// \" and \\ escaped. A line that is no step is refused with a message naming it.

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace window_script {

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
    Show,
    ClickPreview,
    TypePreview,
    Field,
    Set,
};

// A step: its kind, its numbers or the words it names (by their place in the form's list of
// words), and its text.
struct Step {
    Kind kind = Kind::Undo;
    int a = 0;
    int b = 0;
    QString text;
};

// The words a step can name.
inline constexpr std::array<const char *, 4> NTH_ENDINGS{"cancel", "apply", "save", "preview"};
enum NthEnding { NTH_CANCEL, NTH_APPLY, NTH_SAVE, NTH_PREVIEW };
inline constexpr std::array<const char *, 2> MODES{"source", "preview"};
enum Mode { SOURCE_MODE, PREVIEW_MODE };
inline constexpr std::array<const char *, 4> FIELDS{"task", "scramble", "distractors", "fill"};
enum Field { TASK_FIELD, SCRAMBLE_FIELD, DISTRACTORS_FIELD, FILL_FIELD };
// The controls of the preview mode's inspectors that `set` moves, by the settings they are bound
// to; the text fields are typed into by `field`.
inline constexpr std::array<const char *, 15> CONTROLS{
    "gap_sizing_mode",
    "gap_length",
    "gap_number_gaps",
    "hint_multiple_words",
    "gap_show_credits",
    "hint_show_mode",
    "hint_text_distractors_number",
    "hint_obfuscate_mode",
    "hint_remove_punctuation",
    "hint_lower_case",
    "include_task",
    "task_show_credits",
    "include_key",
    "number_paragraphs",
    "scramble_paragraphs",
};

// Each kind's name and what follows it, in order: `a` and `b` a number into that slot, `A` and
// `B` one of `words` (its place into that slot), `q` a quoted text.
struct Form {
    Kind kind;
    const char *name;
    const char *pattern;
    std::span<const char *const> words = {};
};
inline constexpr std::array FORMS{
    Form{Kind::Text, "text", ""},
    Form{Kind::Type, "type", "aq"},
    Form{Kind::Return, "return", "a"},
    Form{Kind::BackspaceMarker, "backspace-marker", "a"},
    Form{Kind::Gap, "gap", "ab"},
    Form{Kind::Undo, "undo", ""},
    Form{Kind::Redo, "redo", ""},
    Form{Kind::CtrlEnd, "ctrl-end", ""},
    Form{Kind::PageUp, "page-up", ""},
    Form{Kind::PageDown, "page-down", ""},
    Form{Kind::SelectAllDelete, "select-all-delete", ""},
    Form{Kind::Click, "click", "a"},
    Form{Kind::Paste, "paste", "aq"},
    Form{Kind::RemoveAllGaps, "remove-all-gaps", ""},
    Form{Kind::Nth, "nth", "aB", NTH_ENDINGS},
    Form{Kind::CTest, "ctest", ""},
    Form{Kind::Mark, "mark", "a"},
    Form{Kind::Save, "save", ""},
    Form{Kind::Revert, "revert", ""},
    Form{Kind::Resize, "resize", "a"},
    Form{Kind::Scroll, "scroll", "a"},
    Form{Kind::Wheel, "wheel", "a"},
    Form{Kind::Show, "show", "A", MODES},
    Form{Kind::ClickPreview, "click-preview", "a"},
    Form{Kind::TypePreview, "type-preview", "aq"},
    Form{Kind::Field, "field", "Aq", FIELDS},
    Form{Kind::Set, "set", "Ab", CONTROLS},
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
    for (const char *token = form.pattern; *token; ++token) {
        const int slot = *token == 'a' || *token == 'A' ? step.a : step.b;
        switch (*token) {
        case 'a':
        case 'b':
            line += u' ' + QString::number(slot);
            break;
        case 'A':
        case 'B':
            line += u' ' + QString::fromLatin1(form.words[std::size_t(slot) % form.words.size()]);
            break;
        default:
            line += u' ' + quoted(step.text);
            break;
        }
    }
    return line;
}

// The quoted text `rest` holds, unescaped; nothing when `rest` is not one quoted text (a quote
// left open, or anything behind the closing quote).
inline std::optional<QString> unquoted(QStringView rest)
{
    if (rest.size() < 2 || rest.front() != u'"')
        return std::nullopt;
    QString text;
    for (qsizetype i = 1; i < rest.size(); ++i) {
        QChar c = rest[i];
        if (c == u'"')
            return i + 1 == rest.size() ? std::optional<QString>(text) : std::nullopt;
        if (c == u'\\') {
            if (++i == rest.size())
                return std::nullopt;
            c = rest[i];
            c = c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
        }
        text += c;
    }
    return std::nullopt;
}

// A step read from its line, or why the line is none.
struct Reading {
    std::optional<Step> step;
    QString problem;
};

inline Reading refused(const QString &problem)
{
    return {std::nullopt, problem};
}

inline Reading read_text_line(const QStringList &words)
{
    if (words.size() == 2 && words[1] == QLatin1String("long"))
        return {Step{Kind::Text, 0, 1, {}}, {}};
    bool number = false;
    const int which = words.value(2).toInt(&number);
    if (words.size() == 3 && words[1] == QLatin1String("short") && number)
        return {Step{Kind::Text, which, 0, {}}, {}};
    return refused(QStringLiteral("a text is \"short N\" or \"long\""));
}

// Reads the words and the quoted text behind the step's name as its form says.
inline Reading read_by_form(const Form &form, const QStringList &words, std::optional<QStringView> quote)
{
    Step step{form.kind, 0, 0, {}};
    const QString pattern = QString::fromLatin1(form.pattern);
    const bool wants_quote = pattern.endsWith(u'q');
    const qsizetype wanted = pattern.size() - (wants_quote ? 1 : 0);
    if (words.size() - 1 != wanted)
        return refused(QStringLiteral("\"%1\" takes %2 word(s) after its name, not %3")
                           .arg(QLatin1String(form.name))
                           .arg(wanted)
                           .arg(words.size() - 1));
    for (qsizetype i = 0; i < wanted; ++i) {
        const QChar token = pattern[i];
        int &slot = token.toLower() == u'a' ? step.a : step.b;
        const QString &word = words[i + 1];
        if (token.isLower()) {
            bool number = false;
            slot = word.toInt(&number);
            if (!number)
                return refused(QStringLiteral("\"%1\" is no number").arg(word));
            continue;
        }
        QStringList allowed;
        for (const char *candidate : form.words)
            allowed << QString::fromLatin1(candidate);
        slot = int(allowed.indexOf(word));
        if (slot < 0)
            return refused(QStringLiteral("\"%1\" is none of %2").arg(word, allowed.join(QStringLiteral(", "))));
    }
    if (wants_quote != quote.has_value())
        return refused(wants_quote ? QStringLiteral("a quoted text is missing")
                                   : QStringLiteral("\"%1\" takes no text").arg(QLatin1String(form.name)));
    if (quote) {
        const std::optional<QString> text = unquoted(*quote);
        if (!text)
            return refused(QStringLiteral("the text is not one quoted text"));
        step.text = *text;
    }
    return {step, {}};
}

inline Reading read_step(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype quote_at = trimmed.indexOf(u'"');
    const QStringList words = (quote_at < 0 ? trimmed : trimmed.left(quote_at)).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return refused(QStringLiteral("no step"));
    const std::optional<QStringView> quote =
        quote_at < 0 ? std::nullopt : std::optional<QStringView>(QStringView(trimmed).mid(quote_at));
    for (const Form &form : FORMS) {
        if (words[0] != QLatin1String(form.name))
            continue;
        if (form.kind == Kind::Text)
            return quote ? refused(QStringLiteral("a text line takes no quoted text")) : read_text_line(words);
        return read_by_form(form, words, quote);
    }
    return refused(QStringLiteral("no step is named \"%1\"").arg(words[0]));
}

inline std::optional<Step> parse(const QString &line)
{
    return read_step(line).step;
}

// The steps of a script's text, one a line; empty lines and lines starting with # are skipped.
// A line that reads as no step makes the whole script unreadable (nothing); `problem` then names
// the line, by its number and text, and what is wrong with it.
inline std::optional<std::vector<Step>> parse_script(const QString &script, QString *problem = nullptr)
{
    std::vector<Step> steps;
    const QStringList lines = script.split(u'\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString &line = lines[number];
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const Reading reading = read_step(line);
        if (!reading.step) {
            if (problem)
                *problem = QStringLiteral("line %1, \"%2\": %3").arg(number + 1).arg(line.trimmed(), reading.problem);
            return std::nullopt;
        }
        steps.push_back(*reading.step);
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

// What a teacher types into the preview (a name line, a date, a word put right) and into the
// sidebar's fields (one word: letters only, so that a burst of typing is one word, whichever way
// a field parts its typing into undo steps).
inline const QStringList TYPED_IN_PREVIEW = {
    QStringLiteral("NAME: "), QStringLiteral("Klasse 5b "), QStringLiteral("über"),
    QStringLiteral("Datum"),  QStringLiteral("x"),          QStringLiteral("\nOK "),
};
inline const QStringList FIELD_WORDS = {
    QStringLiteral("Katze"),
    QStringLiteral("XYZ"),
    QStringLiteral("Straße"),
    QStringLiteral("über"),
};
inline const QStringList FILL_CHARACTERS = {QStringLiteral("x"), QStringLiteral("."), QStringLiteral("#")};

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

using Weights = std::vector<std::pair<Kind, int>>;

// One kind drawn by the weights (each as often as the number beside it), those in `left_out`
// never.
inline Kind drawn_kind(std::mt19937 &random, Weights weights, const QList<Kind> &left_out)
{
    int total = 0;
    for (auto &[kind, weight] : weights) {
        if (left_out.contains(kind))
            weight = 0;
        total += weight;
    }
    int drawn = std::uniform_int_distribution<int>(0, std::max(total - 1, 0))(random);
    for (const auto &[candidate, weight] : weights) {
        if (drawn < weight)
            return candidate;
        drawn -= weight;
    }
    return weights.front().first;
}

// The numbers and text of a step of `kind`, drawn.
inline Step drawn_step(std::mt19937 &random, Kind kind)
{
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto one_of = [&pick](const QStringList &list) { return list[pick(0, int(list.size()) - 1)]; };
    Step step{kind, 0, 0, {}};
    switch (kind) {
    case Kind::Type:
        step.a = pick(0, 1000);
        for (int words = pick(1, 3); words > 0; --words)
            step.text += one_of(TYPED);
        break;
    case Kind::Paste:
        step.a = pick(0, 1000);
        step.text = one_of(PASTED);
        break;
    case Kind::Return:
    case Kind::Click:
    case Kind::Scroll:
    case Kind::ClickPreview:
        step.a = pick(0, 1000);
        break;
    case Kind::TypePreview:
        step.a = pick(0, 1000);
        step.text = one_of(TYPED_IN_PREVIEW);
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
    return step;
}

// A random script of the source editor: `count` steps after its text line, without the kinds
// `left_out` (to look past a fault already known). The long text leaves out wiping the text,
// which would only time a reload of the whole text again and again.
inline std::vector<Step> random_script(unsigned seed, int count, Step text, const QList<Kind> &left_out = {})
{
    std::mt19937 random(seed);
    const Weights weights{
        {Kind::Type, 14},   {Kind::Return, 6}, {Kind::BackspaceMarker, 6},
        {Kind::Gap, 9},     {Kind::Undo, 8},   {Kind::Redo, 4},
        {Kind::CtrlEnd, 2}, {Kind::PageUp, 2}, {Kind::PageDown, 2},
        {Kind::Click, 5},   {Kind::Paste, 6},  {Kind::RemoveAllGaps, 2},
        {Kind::Nth, 3},     {Kind::CTest, 2},  {Kind::Mark, 2},
        {Kind::Save, 2},    {Kind::Revert, 2}, {Kind::Resize, 3},
        {Kind::Scroll, 4},  {Kind::Wheel, 4},  {Kind::SelectAllDelete, text.b ? 0 : 1},
    };
    std::vector<Step> steps{text};
    for (int i = 0; i < count; ++i)
        steps.push_back(drawn_step(random, drawn_kind(random, weights, left_out)));
    return steps;
}

// A random script of the whole window: `count` steps after its text line, in either mode, each of
// a kind the mode shown offers (the script follows its own mode switches), without the kinds
// `left_out`. Undo and redo come often in both modes, as the faults of a window that shows the
// document hide there; a word typed into a field is followed by more of it now and then, so that
// a burst of typing spans steps; typing in the preview is followed by undo and redo now and then,
// which act on that typing first.
inline std::vector<Step> random_window_script(unsigned seed, int count, Step text, const QList<Kind> &left_out = {})
{
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const Weights in_source{
        {Kind::Type, 6},
        {Kind::Return, 2},
        {Kind::BackspaceMarker, 3},
        {Kind::Gap, 6},
        {Kind::Undo, 7},
        {Kind::Redo, 4},
        {Kind::Click, 2},
        {Kind::Paste, 3},
        {Kind::Nth, 4},
        {Kind::RemoveAllGaps, 1},
        {Kind::CTest, 1},
        {Kind::Mark, 1},
        {Kind::Save, 2},
        {Kind::Revert, 2},
        {Kind::Show, 8},
        {Kind::SelectAllDelete, text.b ? 0 : 1},
        {Kind::Resize, 1},
    };
    const Weights in_preview{
        {Kind::ClickPreview, 3}, {Kind::TypePreview, 6},   {Kind::Field, 7},  {Kind::Set, 10},
        {Kind::Undo, 9},         {Kind::Redo, 5},          {Kind::Save, 2},   {Kind::Revert, 2},
        {Kind::Show, 5},         {Kind::RemoveAllGaps, 1}, {Kind::Resize, 1},
    };
    std::vector<Step> steps{text};
    bool preview = false;
    int typing_in = -1;             // the field the last step typed into, -1: none
    bool typed_in_preview = false;  // the steps since typing in the preview were undo and redo only
    for (int i = 0; i < count; ++i) {
        Kind kind = drawn_kind(random, preview ? in_preview : in_source, left_out);
        if (typed_in_preview && pick(0, 2) == 0) {
            const Kind history = pick(0, 2) ? Kind::Undo : Kind::Redo;
            kind = left_out.contains(history) ? kind : history;
        }
        typed_in_preview =
            preview && (kind == Kind::TypePreview || (typed_in_preview && (kind == Kind::Undo || kind == Kind::Redo)));
        Step step = drawn_step(random, kind);
        switch (kind) {
        case Kind::Show:
            step.a = preview ? SOURCE_MODE : PREVIEW_MODE;
            preview = !preview;
            break;
        case Kind::Nth:
            step.b = pick(0, int(NTH_ENDINGS.size()) - 1);
            preview = step.b == NTH_PREVIEW;
            break;
        case Kind::Field:
            step.a = typing_in >= 0 && pick(0, 2) == 0 ? typing_in : pick(0, int(FIELDS.size()) - 1);
            step.text = step.a == FILL_FIELD ? FILL_CHARACTERS[pick(0, int(FILL_CHARACTERS.size()) - 1)]
                                             : FIELD_WORDS[pick(0, int(FIELD_WORDS.size()) - 1)];
            break;
        case Kind::Set:
            step.a = pick(0, int(CONTROLS.size()) - 1);
            step.b = pick(0, 1) ? pick(1, 4) : -pick(1, 4);
            break;
        default:
            break;
        }
        typing_in = kind == Kind::Field ? step.a : -1;
        steps.push_back(step);
    }
    return steps;
}

}  // namespace window_script
