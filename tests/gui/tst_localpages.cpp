#include "app/startup.h"
#include "platform/ui/notesbox.h"
#include "support/engineviews.h"
#include "support/mainwindowfixture.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// A one-pixel GIF image.
QByteArray pixel()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
}

// A remote host on this machine that answers every request with the pixel.
class ImageHost
{
public:
    ImageHost()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " +
                                  QByteArray::number(pixel().size()) + "\r\n\r\n" + pixel());
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return u"http://127.0.0.1:%1/pixel.gif"_s.arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

} // namespace

// The local pages of the program's web views, on the real engine: a script in the notes cannot read
// a local file, while the page still shows its local stylesheet, local images and remote images.
class TestLocalPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<EngineWebViewFactory> engine;
    std::unique_ptr<MainWindowFixture> f;
    EngineWebView* preview = nullptr;

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Shows notes in the preview tab, as the user does, and waits until the page has loaded.
    void showInPreview(const QString& notes)
    {
        auto* tabs = f->control<QTabWidget>(u"SSTab2"_s);
        QSignalSpy loaded(engineViewOf(preview), &QWebEngineView::loadFinished);
        tabs->setCurrentIndex(0);
        f->control<NotesBox>(u"txtBiko"_s)->setText(notes);
        tabs->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    }
    QString evaluate(const QString& script) { return evaluateIn(engineViewOf(preview), script); }

private slots:
    void initTestCase()
    {
        engine = std::make_unique<EngineWebViewFactory>(builtEngineModule());
        f = std::make_unique<MainWindowFixture>(engine.get());
        writeFile(f->ledger.folder() + u"/secret.txt"_s, "SECRET");
        QVERIFY(f->start());
        preview = f->window->findChild<EngineWebView*>(u"Preview"_s);
        QVERIFY(preview);
    }
    void cleanupTestCase()
    {
        f.reset();
        engine.reset();
    }

    // Each way of reading writes what it got into the page's title: the file's text, or "refused".
    void scriptsCannotReadLocalFiles_data()
    {
        QTest::addColumn<QString>("script");
        const QString xhr = u"try { var x = new XMLHttpRequest(); x.open('GET', '%1', false); x.send();"
                            u" tell(x.responseText); } catch (e) { tell('refused'); }"_s;
        QTest::newRow("XMLHttpRequest, file beside the page") << xhr.arg(u"secret.txt"_s);
        QTest::newRow("XMLHttpRequest, file address") << xhr.arg(u"file://%1/secret.txt"_s);
        QTest::newRow("XMLHttpRequest, a file elsewhere") << xhr.arg(u"file:///etc/hostname"_s);
        QTest::newRow("fetch") << u"fetch('secret.txt').then(function (r) { return r.text(); })"
                                  u".then(tell, function () { tell('refused'); });"_s;
        QTest::newRow("frame")
            << u"var frame = document.createElement('iframe'); frame.src = 'secret.txt';"
               u" frame.onload = function () { try { tell(frame.contentDocument.body.innerText); }"
               u" catch (e) { tell('refused'); } }; document.body.appendChild(frame);"_s;
    }
    void scriptsCannotReadLocalFiles()
    {
        QFETCH(QString, script);
        if (script.contains(u"%1"_s))
            script = script.arg(f->ledger.folder());
        showInPreview(u"<script>function tell(what) { document.title = 'outcome:' + what; }\r\n"_s + script +
                      u"</script>"_s);
        QTRY_VERIFY_WITH_TIMEOUT(engineViewOf(preview)->title().startsWith(u"outcome:"_s), 30000);
        QCOMPARE(engineViewOf(preview)->title(), u"outcome:refused"_s);
    }

    // The pages still show what they show without scripts.
    void pagesStillShowTheirStylesheetAndImages()
    {
        ImageHost host;
        writeFile(f->ledger.folder() + u"/tanukeiHTML.css"_s, "body { color: rgb(1, 2, 3); }");
        writeFile(f->ledger.folder() + u"/pixel.gif"_s, pixel());
        showInPreview(u"<img id=\"local\" src=\"pixel.gif\"><img id=\"remote\" src=\""_s + host.address() +
                      u"\">"_s);
        QCOMPARE(evaluate(u"getComputedStyle(document.body).color"_s), u"rgb(1, 2, 3)"_s);
        QCOMPARE(evaluate(u"String(document.getElementById('local').naturalWidth)"_s), u"1"_s);
        QCOMPARE(evaluate(u"String(document.getElementById('remote').naturalWidth)"_s), u"1"_s);

        // A folder still shows its listing.
        QSignalSpy loaded(engineViewOf(preview), &QWebEngineView::loadFinished);
        preview->Navigate(f->ledger.folder());
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QVERIFY(evaluate(u"document.body.innerText"_s).contains(u"secret.txt"_s));
    }
};

int main(int argc, char** argv)
{
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestLocalPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_localpages.moc"
