/*
 * Base section that builds nothing: init ignores its arguments and createBody returns null.
 */
#include "tova/EdgeSlopeSection.h"

TovaEdgeSlopeSection::~TovaEdgeSlopeSection() = default;

void TovaEdgeSlopeSection::init(TovaEdgeSlopeBuilder*, kora::CCoedge*) {}

kora::CRefPtr<kora::CBody> TovaEdgeSlopeSection::createBody(bool) { return nullptr; }
