# Precompiled headers: the Qt, QCoro and standard headers that nearly every unit includes are
# parsed once per build instead of once per unit (about half of a test unit's compile time).
# Each set is compiled once by a small owner target and shared through REUSE_FROM, so every
# consumer must be compiled with the same flags and with the same definitions of the macros the
# headers test (QT_GUI_LIB, QT_NETWORK_LIB, QT_TESTCASE_BUILDDIR): the library set is owned in
# src/ and linked like zxr_core, the test set in tests/ like a test. A consumer whose flags do not
# match gets -Winvalid-pch's warning in the build log and compiles without the header, never
# wrongly.
option(ZXR_PCH "Share precompiled Qt, QCoro and standard headers between the units" ON)

set(ZXR_PCH_LIBRARY_HEADERS
  <algorithm> <chrono> <functional> <memory> <optional> <vector>
  <QByteArray> <QDateTime> <QGuiApplication> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
  <QList> <QLoggingCategory> <QNetworkAccessManager> <QNetworkReply> <QObject> <QPointer>
  <QRegularExpression> <QString> <QStringList> <QTimer> <QUrl> <QVariant> <QVariantMap>
  <QQmlEngine> <QtQml/qqmlregistration.h>
  # what the pages compiled to C++ include besides (a quarter of a build's units)
  <QtQml/qqmlprivate.h> <QJSEngine> <QJSPrimitiveValue> <QJSValue> <QQmlComponent> <QQmlContext>
  <QCoroTask> <QCoroNetworkReply>)
set(ZXR_PCH_TEST_HEADERS ${ZXR_PCH_LIBRARY_HEADERS}
  <QtTest> <QSignalSpy> <QTemporaryDir> <QProcess> <QCoroTimer>)

# zxr_pch_owner(<target> <headers-variable> LIBS <target>...): the target that compiles the set.
function(zxr_pch_owner name headers)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT ZXR_PCH)
    return()
  endif()
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// The owner of a shared precompiled header.\n")
  add_library(${name} OBJECT ${stub})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${${headers}})
endfunction()

# zxr_use_pch(<target> <owner>): compile <target> with the owner's precompiled headers.
function(zxr_use_pch target owner)
  if(ZXR_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

if(ZXR_PCH)
  # A precompiled header that does not fit its unit is a slow build, not a broken one: say so.
  add_compile_options(-Winvalid-pch)
  # ccache caches the units that include a precompiled header only when told that the header's
  # macros and time stamps may be taken as they are.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()
