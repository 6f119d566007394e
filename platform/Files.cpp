/*
 * Moves a finished temporary file over its target with a single std::filesystem::rename, deleting
 * the temporary and reporting the system's message on failure.
 */
#include "platform/Files.h"

#include <QFile>
#include <filesystem>

namespace corvane {

bool replaceFile(const QString& temporary, const QString& target, QString* error)
{
    // The error_code form of rename reports failure without throwing.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (!ec) return true;
    QFile::remove(temporary);
    if (error) *error = QStringLiteral("无法保存文件 %1：%2").arg(target, QString::fromLocal8Bit(ec.message()));
    return false;
}

}  // namespace corvane
