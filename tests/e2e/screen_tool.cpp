// kestro-e2e-screen: the end-to-end test's eyes on the X screen, so that the test needs no image
// tools beyond Qt.
//
//   kestro-e2e-screen grab OUT.png     saves the whole screen of $DISPLAY as a PNG
//   kestro-e2e-screen diff A.png B.png prints how many pixels differ (images of different sizes:
//                                      every pixel of the larger one)
//   kestro-e2e-screen count A.png RRGGBB
//                                      prints how many pixels have the colour
//   kestro-e2e-screen ping WINDOW MS   asks the window's program whether it answers (the window
//                                      manager's ping, _NET_WM_PING, which a program answers from
//                                      its event loop); exit status 0 when it answered within MS
//                                      milliseconds, 1 when not
//   kestro-e2e-screen watch WINDOW MS  pings the window every 50 ms for MS milliseconds and prints
//                                      the longest time in milliseconds it left a ping unanswered
//                                      (one still unanswered at the end counts until then)
//
// Exit status 1 with a line on standard error when the screen or an image cannot be had.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

int grab(int argc, char **argv, const char *out)
{
    qputenv("QT_QPA_PLATFORM", "xcb");  // the real screen, whatever the caller's environment says
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "kestro-e2e-screen: cannot grab the screen into %s\n", out);
        return 1;
    }
    return 0;
}

int diff(const char *a_path, const char *b_path)
{
    const QImage a = QImage(QString::fromLocal8Bit(a_path)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(b_path)).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "kestro-e2e-screen: cannot read %s\n", a.isNull() ? a_path : b_path);
        return 1;
    }
    if (a.size() != b.size()) {
        std::printf("%lld\n", qMax(qint64(a.width()) * a.height(), qint64(b.width()) * b.height()));
        return 0;
    }
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *row_a = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *row_b = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += row_a[x] != row_b[x];
    }
    std::printf("%lld\n", differing);
    return 0;
}

int count(const char *path, const char *colour)
{
    const QImage image = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "kestro-e2e-screen: cannot read %s\n", path);
        return 1;
    }
    const QRgb wanted = qRgb(0, 0, 0) | QByteArray(colour).toUInt(nullptr, 16);
    qint64 found = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            found += row[x] == wanted;
    }
    std::printf("%lld\n", found);
    return 0;
}

// The window manager's ping of one window, over a connection of its own: each ping carries its
// number, and the program sends it back to the root window from its event loop.
class Pinger {
public:
    explicit Pinger(xcb_window_t window) : connection_(xcb_connect(nullptr, nullptr)), window_(window)
    {
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        protocols_ = atom("WM_PROTOCOLS");
        ping_ = atom("_NET_WM_PING");
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Pinger() { xcb_disconnect(connection_); }
    Pinger(const Pinger &) = delete;
    Pinger &operator=(const Pinger &) = delete;

    bool connected() const { return ping_ != XCB_NONE; }

    void send(uint32_t number)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = protocols_;
        event.data.data32[0] = ping_;
        event.data.data32[1] = number;
        event.data.data32[2] = window_;
        xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(connection_);
    }

    // The number of each ping answered since the last call.
    std::vector<uint32_t> answers()
    {
        std::vector<uint32_t> numbers;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message->data.data32[0] == ping_ &&
                message->data.data32[2] == window_)
                numbers.push_back(message->data.data32[1]);
            std::free(event);
        }
        return numbers;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return found;
    }

    xcb_connection_t *connection_;
    xcb_window_t window_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t protocols_ = XCB_NONE;
    xcb_atom_t ping_ = XCB_NONE;
};

// Pings every 50 ms for `milliseconds` (one ping only when `once`); the longest time a ping waited
// for its answer, or -1 without a display.
qint64 longest_unanswered(xcb_window_t window, qint64 milliseconds, bool once)
{
    Pinger pinger(window);
    if (!pinger.connected())
        return -1;
    QElapsedTimer clock;
    clock.start();
    std::map<uint32_t, qint64> waiting;  // ping number: when it was sent
    qint64 longest = 0;
    uint32_t number = 0;
    qint64 next = 0;
    while (clock.elapsed() < milliseconds) {
        if (clock.elapsed() >= next && (!once || number == 0)) {
            waiting[++number] = clock.elapsed();
            pinger.send(number);
            next += 50;
        }
        for (const uint32_t answered : pinger.answers()) {
            if (const auto sent = waiting.find(answered); sent != waiting.end()) {
                longest = std::max(longest, clock.elapsed() - sent->second);
                waiting.erase(sent);
            }
        }
        if (once && waiting.empty())
            return longest;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const auto &[answered, sent] : waiting)
        longest = std::max(longest, clock.elapsed() - sent);
    return longest;
}

int ping(const char *window, const char *milliseconds, bool once)
{
    const qint64 limit = QByteArray(milliseconds).toLongLong();
    const qint64 longest = longest_unanswered(xcb_window_t(QByteArray(window).toULong()), limit, once);
    if (longest < 0) {
        std::fprintf(stderr, "kestro-e2e-screen: no X display\n");
        return 1;
    }
    if (once)
        return longest < limit ? 0 : 1;
    std::printf("%lld\n", longest);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "grab") == 0)
        return grab(argc, argv, argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "diff") == 0)
        return diff(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "count") == 0)
        return count(argv[2], argv[3]);
    if (argc == 4 && (std::strcmp(argv[1], "ping") == 0 || std::strcmp(argv[1], "watch") == 0))
        return ping(argv[2], argv[3], std::strcmp(argv[1], "ping") == 0);
    std::fprintf(stderr, "usage: kestro-e2e-screen grab OUT.png | diff A.png B.png | count A.png RRGGBB | "
                         "ping WINDOW MS | watch WINDOW MS\n");
    return 2;
}
