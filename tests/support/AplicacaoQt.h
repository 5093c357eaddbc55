#pragma once

namespace qarn::test {

// Makes sure the process has a Qt application object (a plain core one unless a test made a GUI
// one first); event loops on other threads need it. It lives until the process ends.
void garantirAplicacaoQt();

}  // namespace qarn::test
