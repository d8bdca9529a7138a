#include "loopback.h"
#include "net/sockets/sendqueue.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <vector>

namespace pulograd {
namespace {

using testing::RawListener;
using testing::RawSocket;
using testing::WaitFor;

// A connection over loopback whose sending end is non-blocking and has small buffers, so that
// the system soon takes no more; every send call's offer and take are written down.
class SmallPipe {
  public:
    RawListener listener;
    RawSocket sending = RawSocket::Connect(listener.Port());
    RawSocket receiving;
    std::vector<std::pair<std::int32_t, std::int32_t>> sends;

    SmallPipe() {
        WaitFor([&] { return (receiving = listener.Accept()).Valid(); });
        const int small = 4096;
        ::setsockopt(sending.Fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(receiving.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::fcntl(sending.Fd(), F_SETFL, ::fcntl(sending.Fd(), F_GETFL) | O_NONBLOCK);
    }

    SendQueue::Sender Sender() {
        return [this](const char* data, std::int32_t length) {
            const ssize_t taken = ::send(sending.Fd(), data, static_cast<std::size_t>(length),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
            const auto result = static_cast<std::int32_t>(
                taken >= 0 ? taken : (errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1));
            sends.emplace_back(length, result);
            return result;
        };
    }

    // Reads what has arrived, without waiting.
    QByteArray Drain() {
        QByteArray bytes;
        for (QByteArray piece = receiving.Receive(); !piece.isEmpty();
             piece = receiving.Receive()) {
            bytes += piece;
        }
        return bytes;
    }
};

// Bytes that tell where in a stream they stand.
QByteArray Numbered(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + seed) % 251);
    }
    return bytes;
}

TEST(SendQueueTest, WhatTheSocketDoesNotTakeWaitsAndGoesOutInOrderOnceItCanTakeMore) {
    SmallPipe pipe;
    SendQueue queue(pipe.sending.Fd(), pipe.Sender());
    const QByteArray first = Numbered(96 * 1024, 1);
    const QByteArray second = Numbered(64 * 1024, 2);
    ASSERT_TRUE(queue.Push(first));
    // The system took part of it and the rest waits, with nobody reading yet.
    ASSERT_GT(queue.Waiting(), 0);
    ASSERT_LT(queue.Waiting(), first.size());
    EXPECT_TRUE(queue.Push(second));
    qsizetype taken = 0;
    for (const auto& send : pipe.sends) {
        taken += send.second;
    }
    EXPECT_EQ(queue.Waiting() + taken, first.size() + second.size());
    const std::size_t sendsBeforeReading = pipe.sends.size();

    // As the far end reads, the socket becomes writable again and the queue goes on by itself.
    QByteArray received;
    ASSERT_TRUE(WaitFor([&] {
        received += pipe.Drain();
        return received.size() >= first.size() + second.size();
    })) << received.size();
    EXPECT_EQ(received, first + second);
    EXPECT_EQ(queue.Waiting(), 0);
    EXPECT_GT(pipe.sends.size(), sendsBeforeReading + 1);
    // Some sends were taken only in part, and what was left was offered again.
    bool partial = false;
    for (const auto& [offered, taken] : pipe.sends) {
        EXPECT_LE(taken, offered);
        partial = partial || (taken > 0 && taken < offered);
    }
    EXPECT_TRUE(partial);
    // An empty queue asks for no more sends.
    const std::size_t sendsAtTheEnd = pipe.sends.size();
    testing::Settle();
    EXPECT_EQ(pipe.sends.size(), sendsAtTheEnd);
}

TEST(SendQueueTest, APeerThatDoesNotReadLetsAtMostTheLimitWait) {
    SmallPipe pipe;
    SendQueue queue(pipe.sending.Fd(), pipe.Sender());
    const QByteArray piece = Numbered(256 * 1024, 3);
    bool kept = true;
    int pushes = 0;
    for (; pushes < 16 && kept; ++pushes) {
        kept = queue.Push(piece);
    }
    EXPECT_FALSE(kept);
    EXPECT_GT(queue.Waiting(), SendQueue::Limit);
    EXPECT_LE(queue.Waiting(), SendQueue::Limit + piece.size());
    EXPECT_GE(pushes, static_cast<int>(SendQueue::Limit / piece.size()));
}

TEST(SendQueueTest, AFailedSendStopsTheQueueAndAStoppedQueueSendsNothing) {
    SmallPipe pipe;
    int calls = 0;
    SendQueue queue(pipe.sending.Fd(), [&calls](const char*, std::int32_t length) {
        ++calls;
        return calls == 1 ? length / 2 : -1;
    });
    EXPECT_TRUE(queue.Push(Numbered(1000, 4)));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(queue.Waiting(), 0);
    EXPECT_TRUE(queue.Push(Numbered(1000, 5)));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(queue.Waiting(), 0);
}

} // namespace
} // namespace pulograd
