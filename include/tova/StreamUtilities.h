#pragma once
// Small utilities between the platform layers: compressing stream content,
// copying compiler includes between project databases, marking scene nodes.

#include "platform/db/Database.h"
#include "platform/stream/Stream.h"
#include "platform/view/GroupNode.h"
#include "platform/view/VisualNode.h"
#include "tova/Export.h"

// Replaces the content of `s` by a zip archive of it. False, with `s`
// unchanged, for null or when compressing fails.
TOVA_API bool zipCStream(CStream* s);

// Expands the zip archive that `in` holds into `out`: its buffer and used
// length become the expanded bytes. False, with `out` unchanged, for null,
// when `in` holds no zip archive or the archive is damaged.
TOVA_API bool unZipCStream(CStream* in, CStream* out);

// Copies the compiler includes of `from` into `to`, in `from`'s order. Those
// missing in `to` are added; those present are given `from`'s code only when
// `overwrite`. Problems go to `errors`. Nothing happens for null or when both
// are the same database.
TOVA_API void copyCompilerInclude(CDatabase* from, CDatabase* to, CCompilerErrorList& errors,
                                  bool overwrite);

// Gives every visual node at or below `node` the temporary type; group nodes
// are walked, not marked.
TOVA_API void setTempNodeType(CSceneNode* node, CVisualNode::EnTempNodeType type);

// Debug output is switched off in this library: does nothing.
TOVA_API void outputDebugStr();
