// The word-class model as the tagger loads and runs it: a model decides after the rules, and a
// missing or damaged model file leaves the rules alone in charge, after one diagnostic line.

#include "message_capture.hpp"

#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"
#include "platform/text/word_class_model.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::LexiconLibrary;
using platform::LinguisticTagger;
using platform::ModelClass;
using platform::TextRange;
using platform::WordClassModel;

namespace {

// tagGerman gives these to the constructor and to the enumeration alike. Omitting punctuation is
// why a sentence's full stop has no entry in the expected tags; joining names is what the name
// half of DecidesAfterTheRules rests on.
constexpr LinguisticTagger::Options kGapOptions =
    LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation | LinguisticTagger::JoinNames;

const QString kSentence = QStringLiteral("Der alte Mann liest heute in Bad Homburg ein spannendes Buch.");

// Each token comes out as its tag, a colon and its own text, cut from the sentence by the token's
// range, so a joined name keeps its blanks: "Noun:Der alte Mann liest" is one entry. Each call
// builds a new tagger.
QStringList tagGerman(const QString &text)
{
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    tagger.setLanguage(QStringLiteral("de"));
    tagger.setString(text);
    QStringList out;
    tagger.enumerateTagsInRange({0, text.size()}, platform::LinguisticTagScheme::LexicalClass, kGapOptions,
                                [&](const QString &tag, TextRange token, TextRange, bool &) {
                                    out.append(tag + u':' + text.mid(token.location, token.length));
                                });
    return out;
}

// A model whose only feature is the one every word has: it gives every word the same class.
QByteArray modelChoosingAlways(ModelClass c)
{
    platform::FeatureKeys bias;
    platform::WordClassFeatures::addBias(bias);
    // The one feature carries a weight for class c alone, so no other class gains anything from
    // it.
    return WordClassModel::serialize(QStringLiteral("de"), {{bias.keys[0], {{uint32_t(c), 1.0f}}}});
}

class WordClassModelTest : public ::testing::Test {
protected:
    // The folder gets the real German lexicon but no de.wcm: until writeModel is called, the model
    // is missing, which is itself one of the broken cases. A failed assertion here keeps the
    // test's body from running.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        const QDir lexicons(LexiconLibrary::defaultFolder());
        ASSERT_TRUE(lexicons.exists(QStringLiteral("de.lex"))) << "run `make deps` and build again";
        ASSERT_TRUE(QFile::link(lexicons.filePath(QStringLiteral("de.lex")), path(QStringLiteral("de.lex"))));
    }
    // The library is shared by the whole process, so it must let go of the test's folder before
    // folder_ is destroyed and removes it.
    void TearDown() override { LexiconLibrary::shared().setFolder({}); }

    QString path(const QString &name) const { return QDir(folder_.path()).filePath(name); }
    void writeModel(const QByteArray &bytes) const
    {
        // Opening for writing empties an earlier model, so a test can write a second one; the file
        // is closed on return, before the library is pointed at the folder.
        QFile file(path(QStringLiteral("de.wcm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The tags of the sentence by the lexicon's rules alone.
    static QStringList rulesOnly()
    {
        LexiconLibrary::shared().setFolder({});
        LexiconLibrary::shared().useModel(QStringLiteral("de"), nullptr);
        QStringList tags = tagGerman(kSentence);
        LexiconLibrary::shared().setFolder({});
        return tags;
    }

    QTemporaryDir folder_;
};

// The model has the last word: a model that says "adverb" to everything is obeyed, and one that
// says "name" to everything joins all neighbouring words into one name.
TEST_F(WordClassModelTest, DecidesAfterTheRules)
{
    writeModel(modelChoosingAlways(ModelClass::Adverb));
    LexiconLibrary::shared().setFolder(folder_.path());
    ASSERT_TRUE(LexiconLibrary::shared().model(QStringLiteral("de")));
    EXPECT_EQ(tagGerman(QStringLiteral("Der alte Mann liest.")).join(u' '),
              QStringLiteral("Adverb:Der Adverb:alte Adverb:Mann Adverb:liest"));

    writeModel(modelChoosingAlways(ModelClass::ProperNoun));
    // The path has not changed, but setting it again is what makes the library read the new file:
    // the tags expected next are no longer the first model's.
    LexiconLibrary::shared().setFolder(folder_.path());
    EXPECT_EQ(tagGerman(QStringLiteral("Der alte Mann liest.")).join(u' '), QStringLiteral("Noun:Der alte Mann liest"));
}

struct BrokenModel {
    const char *name;
    // Null means that no file is written at all, unlike a function returning no bytes, which
    // leaves an empty file.
    QByteArray (*make)();
    const char *reason;
};

// Works on its own copy and keeps the length, so a size check still passes. The mask is not zero,
// so the byte surely changes: 0x01 becomes 0x5b. The position must lie within the bytes.
QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x5a);
    return bytes;
}

// GoogleTest finds this by the argument's type and shows the case's name in messages instead of
// the struct's raw bytes.
void PrintTo(const BrokenModel &model, std::ostream *os)
{
    *os << model.name;
}

class BrokenModelTest : public WordClassModelTest, public ::testing::WithParamInterface<BrokenModel> {};

// Whatever is wrong with the file: one clear line, the rules' tags, and no crash.
TEST_P(BrokenModelTest, LeavesTheRulesInChargeAfterOneDiagnostic)
{
    // Must come before the folder is set below, since rulesOnly changes the shared library's
    // folder and model itself.
    const QStringList expected = rulesOnly();
    const BrokenModel &c = GetParam();
    if (c.make)
        writeModel(c.make());
    LexiconLibrary::shared().setFolder(folder_.path());
    // Stands after rulesOnly, so that only what is logged from here on counts: two taggings and
    // the two queries after them must together give exactly one message.
    MessageCapture capture;
    EXPECT_EQ(tagGerman(kSentence), expected);
    EXPECT_EQ(tagGerman(kSentence), expected);  // a second tagger asks no more
    EXPECT_FALSE(LexiconLibrary::shared().model(QStringLiteral("de")));
    const QString error = LexiconLibrary::shared().modelError(QStringLiteral("de"));
    EXPECT_TRUE(error.contains(path(QStringLiteral("de.wcm")))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QLatin1String(c.reason))) << error.toStdString();
    ASSERT_EQ(capture.messages().size(), 1) << capture.messages().join(u'\n').toStdString();
    EXPECT_EQ(capture.messages().first(), QStringLiteral("word classes by rules only: ") + error);
}

// Each damage must be told by its own reason. The 200 letters are long enough not to count as too
// short, and a byte changed at 4, 16 or 20 must be reported as format, classes or features, not as
// a checksum mismatch. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenModelTest,
    ::testing::Values(BrokenModel{"missing", nullptr, "is missing"},
                      BrokenModel{"empty", [] { return QByteArray(); }, "is damaged: too short"},
                      BrokenModel{"not_a_model", [] { return QByteArray(200, 'x'); },
                                  "is damaged: not a word-class model"},
                      BrokenModel{"cut_short", [] { return modelChoosingAlways(ModelClass::Noun).chopped(8); },
                                  "is damaged: size does not match"},
                      BrokenModel{"flipped_weight",
                                  [] {
                                      const QByteArray model = modelChoosingAlways(ModelClass::Noun);
                                      // A byte near the end leaves the length and the start of the
                                      // file as they were, so the checksum has to notice it.
                                      return flipped(model, model.size() - 2);
                                  },
                                  "is damaged: checksum mismatch"},
                      BrokenModel{"other_features", [] { return flipped(modelChoosingAlways(ModelClass::Noun), 20); },
                                  "is damaged: made for other features"},
                      BrokenModel{"other_classes", [] { return flipped(modelChoosingAlways(ModelClass::Noun), 16); },
                                  "is damaged: made for other classes"},
                      BrokenModel{"other_format", [] { return flipped(modelChoosingAlways(ModelClass::Noun), 4); },
                                  "is damaged: unknown format version"}),
    [](const ::testing::TestParamInfo<BrokenModel> &info) { return std::string(info.param.name); });

}  // namespace
