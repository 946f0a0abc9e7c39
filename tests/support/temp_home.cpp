/*
 * Points TORVO_HOME at a temporary folder for the object's lifetime; the destructor restores the
 * earlier value, or unsets it if there was none.
 */
#include "temp_home.h"

#include <QtGlobal>

TempHome::TempHome()
    : m_previous(qgetenv("TORVO_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("TORVO_HOME")) {
    qputenv("TORVO_HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome() {
    if (m_hadPrevious)
        qputenv("TORVO_HOME", m_previous);
    else
        qunsetenv("TORVO_HOME");
}

QString TempHome::Path() const {
    return m_dir.path() + "/";
}
