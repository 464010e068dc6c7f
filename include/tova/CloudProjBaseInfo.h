#pragma once
// The record that identifies a project in the cloud storage, and its three
// text forms.

#include <QString>
#include <cstdint>

struct TovaCloudProjBaseInfo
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
QString cloudProjBaseInfo2string(const TovaCloudProjBaseInfo& info);
// The default record unless s has exactly seven parts.
TovaCloudProjBaseInfo string2CloudProjBaseInfo(const QString& s);

// Space prefix, folders and file name joined by "/".
QString cloudProjBaseInfo2Url(const TovaCloudProjBaseInfo& info);
QString cloudProjBaseInfo2Url(const QString& s);
TovaCloudProjBaseInfo url2CloudProjBaseInfo(const QString& url);

// The cloud path as one file name: "::" removed, separators made "_".
QString cloudProjBaseInfo2LocalStorageName(const TovaCloudProjBaseInfo& info);
