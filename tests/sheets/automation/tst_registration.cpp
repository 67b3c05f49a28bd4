// The well-known name under which one running instance is found.
#include "sheets/automation/Registration.h"
#include "sheets/protocol/RuntimeFolder.h"
#include "sheets/protocol/UnixSocket.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::sheets::protocol;
using tamblor::sheets::automation::Registration;

class TestRegistration : public QObject {
    Q_OBJECT

private slots:
    void init();
    void oneInstanceHoldsTheWellKnownName();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegistration::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestRegistration::oneInstanceHoldsTheWellKnownName() {
    const RuntimeFolder folder(m_dir->filePath(QStringLiteral("sockets")));
    auto first = std::make_unique<Registration>(folder);
    FileDescriptor held = first->claim();
    QVERIFY(held.valid());
    QVERIFY(unixsocket::isAnswering(folder.registeredSocket()));
    Registration second(folder);
    QVERIFY(!second.claim().valid());
    QVERIFY(!second.holds());

    // An instance that died without cleaning up leaves a name nobody answers: it is taken over.
    held.reset();
    QVERIFY(!unixsocket::isAnswering(folder.registeredSocket()));
    Registration third(folder);
    FileDescriptor taken = third.claim();
    QVERIFY(taken.valid());
    QVERIFY(unixsocket::isAnswering(folder.registeredSocket()));
}

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
