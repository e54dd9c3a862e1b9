#pragma once

#include <QString>

// The associates programme's blocks that several generated pages carry. Each function returns
// whole lines, every one ended by CR LF.
namespace AssociateBlocks {

// The text-link enhancer script (four lines): it turns the keyword tags of the notes into store
// links carrying the associate ID.
QString linkEnhancer(const QString& associateId);

// The quick-link widget (three lines) for one widget instance. The widget's tracking ID is fixed
// text of the pages, not the user's associate ID.
QString quickLinkWidget(QStringView instanceId);

} // namespace AssociateBlocks
