/*
 * Turns CoNLL-U files into sentences whose tokens have known positions, and joins those sentences
 * into the texts to be tagged. read parses the lines, looks up each token in its sentence's text
 * and then numbers the documents; units must come after it. Sentences whose tokens were not all
 * found stay in the list but are skipped by units, whose results point into that list.
 */
#include "ud_corpus.hpp"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace kestro::tools {

namespace {

QList<GoldSentence> readSentences(QTextStream &in)
{
    QList<GoldSentence> sentences;
    GoldSentence current;
    int multiWordEnd = 0;
    bool newDocument = false;
    bool newParagraph = false;
    // Closes a sentence at a blank line. The document and paragraph marks are cleared only once a
    // sentence has taken them, so a block without tokens passes them on to the next real sentence.
    auto finish = [&] {
        if (!current.tokens.isEmpty()) {
            current.newDocument = newDocument;
            current.newParagraph = newParagraph;
            sentences.append(current);
            newDocument = newParagraph = false;
        }
        current = {};
        multiWordEnd = 0;
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        if (line.startsWith(u"# text = ")) {
            current.text = line.mid(9);
            continue;
        }
        if (line.startsWith(u"# newdoc"))
            newDocument = newParagraph = true;
        if (line.startsWith(u"# newpar"))
            newParagraph = true;
        if (line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        // Column 7, the head, is read below, so shorter lines are dropped; ids with a dot, such as
        // "5.1", are the format's empty nodes and have no surface in the text.
        if (fields.size() < 8 || fields[0].contains(u'.'))
            continue;
        if (fields[0].contains(u'-')) {
            GoldToken token;
            token.form = fields[1];
            current.tokens.append(token);
            multiWordEnd = fields[0].split(u'-').value(1).toInt();
            continue;
        }
        const int id = fields[0].toInt();
        if (id <= multiWordEnd && !current.tokens.isEmpty()) {
            GoldToken &token = current.tokens.last();
            token.ids.append(id);
            token.heads.append(fields[6].toInt());
            token.upos.append(fields[3]);
            continue;
        }
        GoldToken token;
        token.form = fields[1];
        token.ids = {id};
        token.heads = {fields[6].toInt()};
        token.upos = {fields[3]};
        token.punctuation = fields[3] == u"PUNCT";
        current.tokens.append(token);
    }
    // The last sentence may end with the file instead of a blank line.
    finish();
    return sentences;
}

// Finds every token's span in the text; false when one cannot be found.
bool locateTokens(GoldSentence &sentence)
{
    // The cursor moves past each hit, so in "die Frau, die" the second "die" is found at 10 and
    // not again at 0.
    qsizetype cursor = 0;
    for (GoldToken &token : sentence.tokens) {
        const qsizetype at = sentence.text.indexOf(token.form, cursor);
        if (at < 0)
            return false;
        token.span = {at, token.form.size()};
        cursor = at + token.form.size();
    }
    return true;
}

}  // namespace

bool UdCorpus::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    sentences_ = readSentences(in);
    marksDocuments_ = false;
    for (GoldSentence &sentence : sentences_) {
        sentence.located = locateTokens(sentence);
        marksDocuments_ = marksDocuments_ || sentence.newDocument;
    }
    // Needs marksDocuments_ settled for the whole file, hence the second loop. A mark on the very
    // first sentence leaves the number at 0; without marks, sentences 0 to 19 get 0 and 20 to 39
    // get 1.
    qsizetype document = 0;
    for (qsizetype i = 0; i < sentences_.size(); ++i) {
        if (marksDocuments_)
            document += sentences_[i].newDocument && i > 0 ? 1 : 0;
        else
            document = i / kSentencesPerRun;
        sentences_[i].document = document;
    }
    language_ = QFileInfo(path).fileName().startsWith(u"en") ? QStringLiteral("en") : QStringLiteral("de");
    return true;
}

// The units hold pointers to sentences_, so this corpus must outlive them and must not be read
// again while they are in use.
QList<GoldUnit> UdCorpus::units(qsizetype from, qsizetype to, bool sentenceAtATime) const
{
    QList<GoldUnit> units;
    GoldUnit unit;
    auto finish = [&] {
        if (!unit.sentences.isEmpty())
            units.append(unit);
        unit = {};
    };
    for (qsizetype i = from; i < to && i < sentences_.size(); ++i) {
        const GoldSentence &sentence = sentences_[i];
        if (!sentence.located)
            continue;
        if (!marksDocuments_ || sentenceAtATime || sentence.newDocument)
            finish();
        unit.document = sentence.document;
        if (!unit.text.isEmpty())
            unit.text += sentence.newParagraph ? u'\n' : u' ';
        // Taken after the joining character: a first sentence of 6 characters puts the second at
        // 7.
        unit.offsets.append(unit.text.size());
        unit.text += sentence.text;
        unit.sentences.append(&sentence);
    }
    finish();
    return units;
}

}  // namespace kestro::tools
