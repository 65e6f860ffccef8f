#pragma once
// A learned word-class model: an averaged perceptron's weights, looked up by feature key
// (WordClassFeatures), for one language. The tagger runs it after the rules: it scores every class
// for each word from the word's features, its neighbours and the two classes chosen before it,
// and takes the best, left to right.
//
// The file ("<language>.wcm" beside the lexicons) is written by the training tool at build time.
// Layout, little-endian:
//   header (64 bytes): "KWCM", format version, language (8 bytes), class count, feature-set
//     version, slot count (a power of two), feature count, the offsets of the slot and row
//     sections, the file size and a checksum of everything after the header;
//   slots: 16 bytes each, a feature key (0: empty) and the index of its row;
//   rows: one per feature, 16 floats (a cache line): its weight for each class, zero-padded.
// The file is mapped into memory and checked once (header, sizes, offsets, checksum, every slot's
// row inside the section); a model that fails a check is not used, and error() says why.
// A lookup fetches a slot and a row; the rows' fixed width lets the sums run in vector registers.

#include "platform/text/word_class_features.hpp"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class WordClassModel {
public:
    struct Weight {
        uint32_t modelClass = 0;
        float value = 0;
    };
    struct FeatureWeights {
        uint64_t key = 0;
        std::vector<Weight> weights;
    };

    // Opens and checks the file; never throws. On failure the model is invalid and error() says
    // why (missing, unreadable, not a model, damaged, made for other features).
    static std::unique_ptr<WordClassModel> open(const QString &path);
    // The same from bytes in memory (as serialize() makes them); `name` stands for the path in errors.
    static std::unique_ptr<WordClassModel> fromBytes(const QByteArray &bytes, const QString &name);
    // The bytes of a model file holding these features (keys unique and not 0).
    static QByteArray serialize(const QString &language, const std::vector<FeatureWeights> &features);

    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString language() const { return language_; }
    quint32 featureCount() const { return featureCount_; }
    qint64 byteSize() const { return size_; }

    // Adds the weights of the keys to scores[0 .. kModelClassCount).
    void addScores(const FeatureKeys &keys, float *scores) const;
    // Decides every word's class (decided, properNoun). The words are one sentence, looked up by
    // the language's rules (TagRules::lookUpAll) and decided by them.
    void tagSentence(QList<WordToken> &words) const;

    ~WordClassModel();

private:
    WordClassModel() = default;
    bool map(const QString &path);
    bool check(const QString &name);

    QString error_;
    QString language_;
    std::unique_ptr<QFile> file_;
    QByteArray bytes_;
    const uchar *data_ = nullptr;
    qint64 size_ = 0;
    quint32 slotCount_ = 0;
    quint32 featureCount_ = 0;
    const uchar *slots_ = nullptr;
    const float *rows_ = nullptr;
    std::array<std::array<float, kModelClassCount>, kNeighbourPlaces> boundaryScores_{};
};

}  // namespace platform
