/*
 * Fixed texts shown to the user, kept in one place for errors and classifiers.
 */
#include "session_kicked_error.h"

QString kickedMessage()
{
    // isKickedText recognises this text by "login trên thiết bị khác"; keep that phrase when
    // rewording.
    return QStringLiteral("Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại");
}

QString noPermissionMessage()
{
    return QStringLiteral("Không có quyền phát video (403). Phiên đăng nhập có thể hết hạn — đăng nhập lại hoặc thử lại.");
}

QString unsupportedPlayerMessage()
{
    return QStringLiteral("Trình phát video chưa được hỗ trợ trên nền tảng này. "
                          "Hãy cài thành phần phát video (libmpv) hoặc cài lại ứng dụng desktop.");
}
