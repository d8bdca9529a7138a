/*
 * Supplies the die's secrets and the two digests, using Qt for the random bytes and the hashing.
 * NewSeed takes system randomness, or on a seeded object goes through DerivedSeed and Sha256 and
 * advances the object's counter. The hash methods and DerivedSeed leave that counter alone.
 */
#include "dice/qtdiekeys.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>

namespace pulograd {

namespace {

// The bytes as a QByteArray without copying them; valid while the span's bytes are.
QByteArray View(std::span<const std::uint8_t> bytes) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size()));
}

Sha256Digest DigestOf(const QByteArray& result) {
    Sha256Digest digest{};
    // The smaller of the two sizes bounds the copy, so a short result leaves zeros at the end of
    // the digest.
    std::copy_n(reinterpret_cast<const std::uint8_t*>(result.constData()),
                std::min<qsizetype>(result.size(), digest.size()), digest.begin());
    return digest;
}

void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
    // Writes eight bytes whatever the value, highest first: 258 gives six zeros, then 1 and 2.
    for (std::int32_t shift = 56; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

DieSeed QtDieKeys::NewSeed() {
    if (seed_) {
        // The post-increment gives the first call number 0; repeating a number would repeat its
        // secret.
        return DerivedSeed(*seed_, handedOut_++);
    }
    DieSeed seed{};
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    for (std::size_t index = 0; index < seed.size(); ++index) {
        // Takes each word's low byte first: index 5 reads bits 8 to 15 of words[1].
        seed[index] = static_cast<std::uint8_t>(words[index / 4] >> (8 * (index % 4)));
    }
    return seed;
}

Sha256Digest QtDieKeys::Sha256(std::span<const std::uint8_t> bytes) const {
    return DigestOf(QCryptographicHash::hash(View(bytes), QCryptographicHash::Sha256));
}

Sha256Digest QtDieKeys::HmacSha256(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> message) const {
    // Qt takes the message before the key, the reverse of this method's parameters.
    return DigestOf(
        QMessageAuthenticationCode::hash(View(message), View(key), QCryptographicHash::Sha256));
}

DieSeed QtDieKeys::DerivedSeed(std::uint64_t seed, std::uint64_t number) const {
    std::vector<std::uint8_t> bytes;
    AppendBigEndian(bytes, seed);
    AppendBigEndian(bytes, number);
    return Sha256(bytes);
}

} // namespace pulograd
