// pulograd-barewindow: the least a Qt program can show, a borderless window of one colour, 400 by
// 400 pixels in the middle of the screen. pulograd-firstpaint measures it beside the game, as the
// floor of what a first paint costs on the same screen and under the same load.

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
  public:
    BareWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setFixedSize(400, 400);
        if (const QScreen* shownOn = screen()) {
            move(shownOn->availableGeometry().center() - rect().center());
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 120, 60)); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.show();
    return QApplication::exec();
}
