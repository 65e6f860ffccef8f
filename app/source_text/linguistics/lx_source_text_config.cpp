/*
 * Defines the default settings for the n-th word gaps and the language tag as a table of keys,
 * each with a typed config object that holds its default value and, for the integers, its allowed
 * range.
 */
#include "lx_source_text_config.hpp"

#include "text_processor/lx_text_processing_config.hpp"

LXSourceTextConfig::LXSourceTextConfig()
{
    initialize();
}

LXConfigModel::ConfigTable LXSourceTextConfig::default_config() const
{
    const QString &BOOLEAN = LXConfigObject::BOOLEAN;
    const QString &INTEGER = LXConfigObject::INTEGER;
    ConfigTable t;
    // The returned pointer lets a range be chained on; the table owns the object through a
    // unique_ptr, so it stays put as the table grows.
    auto add = [&t](const char *key, const QString &datatype, const QVariant &value) {
        t.emplace_back(QString::fromLatin1(key), std::make_unique<LXConfigObject>(datatype, value));
        return t.back().second.get();
    };
    // The n-th word interval as the exercise settings' own; the tags of the word-class pop-up.
    const LXConfigObject::SliderStops &interval = LXTextProcessingConfig::COUNT_SLIDER;
    add("nth_word_start_preview", BOOLEAN, false);
    add("nth_word_cancel_preview", BOOLEAN, false);
    add("nth_word_submit", BOOLEAN, false);
    add("nth_word_gap_every", INTEGER, qint64(0))->set_range({0, interval.maximum, {interval}});
    add("nth_word_remove_gaps", BOOLEAN, true);
    add("lang_tag", INTEGER, qint64(1))->set_range({1, 5, {}});
    return t;
}
