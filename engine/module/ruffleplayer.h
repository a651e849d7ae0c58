#pragma once
#include <QDir>

class QWebEngineProfile;

namespace parvex::engine {

// Whether pages get Ruffle for their Flash content: where Ruffle is shipped in plugins/ruffle
// and no Flash plug-in is, which then plays the content itself.
bool ruffleWanted(const QDir &plugins);

// Serves the Ruffle in folder under its scheme and puts it into every page and frame of
// profile before the page's own scripts run, so that unchanged pages play their <object>,
// <embed> and SWFObject content with it. Needs registerRuffleScheme() before the engine starts.
void installRuffle(QWebEngineProfile *profile, const QDir &folder);

}  // namespace parvex::engine
