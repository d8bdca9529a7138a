#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pulograd::testing {

// A control of a window by its name; the test fails when it is missing.
template <typename Control>
Control& Find(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        throw std::runtime_error(name);
    }
    return *control;
}

// Typing into an edit, key by key, as a player does; Cyrillic letters too.
inline void Type(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    for (const QChar character : text) {
        const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, &edit, key, QString(character), Qt::NoModifier);
    }
}

// Pasting into an edit through the clipboard and Ctrl+V.
inline void Paste(QLineEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

inline void Clear(QLineEdit& edit) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
}

// Runs `input` on the next modal window of type Window, once it is up. It looks from a timer,
// so that nothing waits inside another window's event loop; it gives up after a minute.
template <typename Window>
void OnNextModal(const std::function<void(Window&)>& input) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, input, tries = 0]() mutable {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (!window && ++tries < 6000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (!window) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        // A failure inside the input, an exception included, must not leave the window open: its
        // event loop would hold the test until its time limit.
        const QPointer<QWidget> opened(window);
        const auto closeOnFailure = qScopeGuard([opened] {
            if (!::testing::Test::HasFailure() || !opened || !opened->isVisible()) {
                return;
            }
            if (auto* dialog = qobject_cast<QDialog*>(opened.data())) {
                dialog->done(QDialog::Rejected);
            } else {
                opened->close();
            }
        });
        try {
            input(*window);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the input of a modal window failed: " << error.what();
        }
    });
    poll->start();
}

// Runs what is queued now, zero timers included, however long a busy machine takes: what must not
// follow from it has then had its chance. Whether that happened within a generous limit.
inline bool RunQueuedEvents() {
    const auto reached = std::make_shared<bool>(false);
    QTimer::singleShot(0, [reached] { *reached = true; });
    return QTest::qWaitFor([reached] { return *reached; }, 60000);
}

inline void Click(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton);
}

// A right press as the platform delivers it: the press, then the context-menu request.
inline void RightClick(QWidget& widget, QPoint place) {
    QTest::mouseClick(&widget, Qt::RightButton, {}, place);
    QContextMenuEvent request(QContextMenuEvent::Mouse, place, widget.mapToGlobal(place));
    QApplication::sendEvent(&widget, &request);
}

// Whether a label or button shows its whole text in the room it has at the program's font, and
// lies inside its window.
inline bool TextFits(const QWidget& control) {
    if (!control.parentWidget()->rect().contains(control.geometry())) {
        return false;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        const QStyle* style = button->style();
        const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                                 style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        const QFontMetrics metrics = button->fontMetrics();
        return metrics.horizontalAdvance(button->text()) + margins <= button->width() &&
               metrics.height() + margins / 2 <= button->height();
    }
    const QSize hint = control.sizeHint();
    return hint.width() <= control.width() && hint.height() <= control.height();
}

} // namespace pulograd::testing
