#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Builds folder trees for the file-system tests below one root folder, and reads what the tests
// left there. Paths are relative to the root; names are given as bytes, so names that are not
// UTF-8 can be made too.
class TreeBuilder {
public:
    // The status of the file at an absolute path, or none when there is no such file. The link
    // form describes a symbolic link itself rather than what it points to.
    static std::optional<struct stat> status(const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        return info;
    }
    static std::optional<struct stat> linkStatus(const QString& path) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        return info;
    }

    explicit TreeBuilder(const QString& root) : m_root(root) {}

    QString root() const { return m_root; }
    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    QByteArray bytes(const QByteArray& relative) const {
        return QFile::encodeName(m_root) + '/' + relative;
    }

    QString folder(const QString& relative) {
        check(QDir().mkpath(path(relative)), relative);
        return path(relative);
    }
    QString file(const QString& relative, mode_t mode = 0644) {
        folder(relative.section(QLatin1Char('/'), 0, -2));
        rawFile(QFile::encodeName(relative), mode);
        return path(relative);
    }
    void rawFile(const QByteArray& relative, mode_t mode = 0644) {
        const int fd = ::open(bytes(relative).constData(), O_CREAT | O_WRONLY | O_TRUNC, mode);
        check(fd >= 0, relative);
        check(::write(fd, "x", 1) == 1, relative);
        ::close(fd);
        ::chmod(bytes(relative).constData(), mode);
    }
    void rawFolder(const QByteArray& relative) {
        check(::mkdir(bytes(relative).constData(), 0755) == 0, relative);
    }
    void symlink(const QByteArray& target, const QByteArray& relative) {
        check(::symlink(target.constData(), bytes(relative).constData()) == 0, relative);
    }
    void fifo(const QByteArray& relative) {
        check(::mkfifo(bytes(relative).constData(), 0644) == 0, relative);
    }
    void chmod(const QString& relative, mode_t mode) {
        check(::chmod(QFile::encodeName(path(relative)).constData(), mode) == 0, relative);
    }

private:
    // QVERIFY returns from void functions only; these helpers record the failure and go on.
    static void check(bool ok, const QString& what) {
        if (!ok)
            QTest::qFail(qPrintable(QStringLiteral("could not build %1").arg(what)), __FILE__,
                         __LINE__);
    }
    static void check(bool ok, const QByteArray& what) {
        check(ok, QString::fromLatin1(what.toHex()));
    }

    QString m_root;
};
