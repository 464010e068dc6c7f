#pragma once
// The record that identifies a project in the cloud storage, and its three
// text forms.

#include <QString>
#include <cstdint>
#include "tova/Export.h"

struct TOVA_API TovaCloudProjBaseInfo
{
    int32_t spaceType = 0; // 0: the personal space; any other value: the enterprise space
    QString text1;         // carried by the string form only
    QString folderPath;    // folders between the space and the file, joined by "/"
    QString text3;         // carried by the string form only
    QString fileName;      // with its suffix
    QString suffix;        // after the file name's last "."
    QString cloudPath;     // the whole path, forward slashes
};

// The seven fields joined by "!S@E#P$", without escaping: a text holding the
// separator does not survive a round trip.
TOVA_API QString cloudProjBaseInfo2string(const TovaCloudProjBaseInfo& info);
// The default record unless s has exactly seven parts.
TOVA_API TovaCloudProjBaseInfo string2CloudProjBaseInfo(const QString& s);

// Space prefix, folders and file name joined by "/".
TOVA_API QString cloudProjBaseInfo2Url(const TovaCloudProjBaseInfo& info);
TOVA_API QString cloudProjBaseInfo2Url(const QString& s);
TOVA_API TovaCloudProjBaseInfo url2CloudProjBaseInfo(const QString& url);

// The cloud path as one file name: "::" removed, separators made "_".
TOVA_API QString cloudProjBaseInfo2LocalStorageName(const TovaCloudProjBaseInfo& info);
