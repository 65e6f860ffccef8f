#pragma once
// The two versions of one long document that the kill-during-save test and its saving child
// write over each other: a hundred pages of text each, and settings that differ in every value,
// so that a package holding the text of one and the settings of the other shows.

#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace save_versions {

constexpr int PAGES = 100;

// About 2,500 characters a page, in lines of some 80, with gaps; the same for the same version.
inline QString text_of(int version)
{
    static const QStringList words = {"Die", "Fähre", "legt",   "jeden",        "Morgen", "_ab_",     "über", "den",
                                      "See", "und",   "bringt", "_Körbe/Brot_", "müde",   "Reisende", "heim"};
    std::uint32_t state = 7u + std::uint32_t(version);
    QString text = QStringLiteral("Version %1\n").arg(version);
    qsizetype line_start = text.size();
    while (text.size() < qsizetype(PAGES) * 2500) {
        state = state * 1664525u + 1013904223u;
        text += words[int((state >> 8) % std::uint32_t(words.size()))];
        if (text.size() - line_start > 80) {
            text += QStringLiteral("\n");
            line_start = text.size();
        } else {
            text += u' ';
        }
    }
    return text;
}

// Every setting of both models away from its default, by the version, within its range.
inline void make_version(LXKestroDocument &document, int version)
{
    int index = 100 * version;
    for (LXConfigModel *model : {static_cast<LXConfigModel *>(document.text_processing_config()),
                                 static_cast<LXConfigModel *>(document.source_text_config())}) {
        for (const auto &[key, setting] : model->config_values()) {
            ++index;
            if (setting->datatype() == LXConfigObject::INTEGER) {
                const auto &range = setting->range();
                const qint64 size = range ? range->maximum - range->minimum + 1 : 1000;
                setting->set_value((range ? range->minimum : 0) + (index % 100 + version) % size);
            } else if (setting->datatype() == LXConfigObject::BOOLEAN)
                setting->set_value((index + version) % 2 == 0);
            else
                setting->set_value(QStringLiteral("Wert %1").arg(index));
        }
    }
    document.setString(text_of(version));
}

}  // namespace save_versions
