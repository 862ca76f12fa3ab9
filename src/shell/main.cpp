#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Tamrel Development Kit"));
    window.setWindowTitle(QStringLiteral("Tamrel Development Kit"));
    window.show();
    return app.exec();
}
