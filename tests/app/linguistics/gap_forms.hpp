#pragma once
// One gap of every form the markup allows, with what removing it must leave: its first answer,
// without hint, choice list, credits mark, appendix or alternatives.

#include "platform/text/icu_text.hpp"

#include <QString>
#include <QStringList>
#include <ostream>

struct GapForm {
    const char *name;
    QString markup;
    QString answer;
    friend void PrintTo(const GapForm &form, std::ostream *os) { *os << form.name; }
};

inline const GapForm kGapForms[] = {
    {"plain", QStringLiteral("_house_"), QStringLiteral("house")},
    {"alternatives", QStringLiteral("_house/home_"), QStringLiteral("house")},
    {"bracket_hint", QStringLiteral("_went [go]_"), QStringLiteral("went")},
    {"choice_list_behind_the_answer", QStringLiteral("_decision [decision/plan/idea]_"), QStringLiteral("decision")},
    {"choice_list_alone", QStringLiteral("_[islands/mountains/forests]_"), QStringLiteral("islands")},
    {"credits_after_the_bracket", QStringLiteral("_lief [laufen] (2cr)_"), QStringLiteral("lief")},
    {"credits_before_the_bracket", QStringLiteral("_ging (2cr) [gehen]_"), QStringLiteral("ging")},
    {"blanks_around_the_bracket", QStringLiteral("_ sang  [ singen ]  (1 cr) _"), QStringLiteral("sang")},
    {"appendix", QStringLiteral("_went <past>_"), QStringLiteral("went")},
    {"line_break_inside", QStringLiteral("_swimming\npool/pond_"), QStringLiteral("swimming pool")},
};

// A first sentence, then every gap form (or its answer), one after the other.
inline QString text_of_every_gap_form(QString GapForm::*part)
{
    QStringList pieces;
    for (const GapForm &form : kGapForms)
        pieces << form.*part;
    return QStringLiteral("Am Anfang steht ein ganzer Satz. Dann ") + pieces.join(QStringLiteral(" und dann ")) +
           QStringLiteral(" am Ende.");
}

// Whether anything of a gap's markup is left: a bracket, an alternative marker, an appendix or a
// credits mark.
inline bool holds_gap_markup(const QString &text)
{
    static const platform::text::Regex credits(QStringLiteral("\\(\\d+\\s*cr\\)"));
    for (const QChar c : {u'[', u']', u'/', u'<', u'>'}) {
        if (text.contains(c))
            return true;
    }
    return credits.findFirst(text).has_value();
}
