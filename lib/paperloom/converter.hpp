#pragma once
// Turns a Word template into a finished Word file: the template's body is replaced by paragraphs
// built from replacement records, and every other part of the template is copied unchanged.
//
// Everything happens in process, through libzip: the template (a .zip/.docx archive, or a folder
// holding an unpacked package) is read, "word/document.xml" is rebuilt whole in memory, and the
// new archive is written by libzip to a temporary file beside the target and renamed over it when
// complete. There is no working folder and nothing is ever deleted but that temporary file; a
// failure at any step throws ConversionError with the reason, leaves no file at the target and
// leaves a file that was there before unchanged. ".DS_Store" entries are not copied.
//
// The body: "<w:body" with any attributes and line breaks up to its ">" or "/>", and the first
// "</w:body>" after it. Its content is replaced by the new paragraphs; the body's last child, when
// it is a "w:sectPr" (the template's page size and margins), stays after them. A template without
// a body is an error.
//
// With a language, the template's styles part names it as the default language of the text.
//
// A record's text is cleaned of what XML forbids and escapes "&", "<", ">" once, before the
// record's blocks run, so a block may put element markup into it.

#include "paperloom/paragraph.hpp"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Paperloom {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Replacement : ParagraphOptions {
    using Block = std::function<std::string(const std::string &)>;

    std::string input_string;   // UTF-8 plain text
    std::vector<Block> blocks;  // applied in order to the escaped text
    bool split_paragraphs = false;
};

struct Configuration {
    std::string template_path;  // ".zip"/".docx" archive, else a folder
    std::string target_file;
    std::vector<Replacement> replacements;
    // The language of the text (a BCP 47 tag such as "en-GB"), which Word checks its spelling in:
    // written into the template's default run properties. None: the template's stays.
    std::optional<std::string> language;
};

class Converter {
public:
    explicit Converter(Configuration config) : config_(std::move(config)) {}

    const Configuration &config_hash() const { return config_; }
    void set_config_hash(Configuration config) { config_ = std::move(config); }

    // Writes target_file; throws ConversionError on failure.
    void write_to_output_file();
    // The template's document part with its body replaced.
    std::string to_s() const;

    // The new body's content: the paragraphs of every record, in order.
    static std::string body_content(const std::vector<Replacement> &replacements);
    // `document` with its body's content replaced by `content`, the final w:sectPr kept.
    static std::string replace_body(std::string_view document, std::string_view content);
    // The styles part `styles` with the language of its default run properties set to `language`
    // (added where they name none); a template without default run properties is an error.
    static std::string set_default_language(std::string_view styles, std::string_view language);

private:
    Configuration config_;
};

}  // namespace Paperloom
