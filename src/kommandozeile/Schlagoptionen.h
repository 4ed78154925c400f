#pragma once
// varno-tabelle with a field of the record (--schlag): the options that
// name the field, its record and the terminal's task. varno-tabelle itself
// only recognises them and hands the whole command over to its sibling
// varno-tabelle-schlag, which loads the record; a plain table so never
// waits for Qt SQL.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct Schlagaufruf {
    QString schlag;
    QString datenbank;            // empty: the user's own record
    QString isoxml;               // the folder TASKDATA goes into; empty: no task
    QString isoxmlVersion = QStringLiteral("4");
    bool ueberschreiben = false;
    // Which of the options were given at all, for the message where
    // --schlag is missing.
    QStringList gegeben;
    // Everything else, in order: the table's own options, the program's
    // name first.
    QStringList rest;
};

// Takes the record's options out of the command line ("--schlag NAME" or
// "--schlag=NAME", one dash too, as the table's options may be written).
// False with the German reason where one misses its value or --schlag is
// missing beside the others.
bool schlagoptionenTrennen(const QStringList &argumente, Schlagaufruf &aufruf, QString &fehler);

// The options' lines for --hilfe.
QString schlagoptionenHilfe();

// Replaces the running program by its sibling `name` in the same folder,
// with these arguments as bytes (the program's name first). Returns only
// where that failed; the caller says so.
void geschwisterStarten(const QString &name, const QList<QByteArray> &argumente);
