#!/usr/bin/perl
# Checks the manual against the program, so that it cannot go stale
# unnoticed:
#
#   perl handbuch_pruefen.pl QUELLVERZEICHNIS VARNO_TABELLE QTBASE_DE_QM HANDBUCH_ANGABEN
#
# - every caption the page quotes by its kind, <span class="menue">,
#   "knopf", "reiter", "beschriftung", "auswahl" or "fenster", is a caption
#   of that kind in the real windows (as handbuch_angaben lists them): a
#   menu item is checked against menu items, not against any string;
# - every other text of the program it quotes, <span class="ui">…</span>
#   (variable parts inside as <var>…</var>), stands as such in a string of
#   the program's sources under src/;
# - every text of the toolkit's own dialogs it quotes, marked
#   <span class="qt">…</span>, is among Qt's German texts;
# - every value it names, <span class="zahl" data-wert="NAME">…</span>
#   (defaults, limits, counts, numbers of the examples), is what the
#   program's constants (through handbuch_angaben) or varno-tabelle say;
# - every option marked <code class="opt">…</code> is one that
#   varno-tabelle --hilfe lists;
# - every table row marked <tr class="ausgabe"> is a line that
#   varno-tabelle --format csv prints, with the default inputs or the
#   arguments of its table's data-aufruf;
# - copies of the page with a renamed menu item, a caption of the wrong
#   kind, a changed default, limit or count fail the checks above;
# - the page is self-contained, its pictures exist and link to themselves
#   at full size, and docs/bilder holds no picture the page does not show;
# - varno.doc parses as RTF (read by unrtf), carries every quoted text and
#   option as well, and is what scripts/rtf-aus-html.pl makes of the page.
#
# Prints one line per check and fails if any check fails.
use strict;
use warnings;
use utf8;
use File::Temp ();

@ARGV == 4 or die "Aufruf: $0 QUELLVERZEICHNIS VARNO_TABELLE QTBASE_DE_QM HANDBUCH_ANGABEN\n";
my ($quelle, $tabelle, $qm, $angaben) = @ARGV;
binmode STDOUT, ':utf8';
binmode STDERR, ':utf8';

my ($gut, $schlecht) = (0, 0);
sub pruefe($$) {
    my ($ok, $was) = @_;
    if ($ok) { ++$gut; print "ok      $was\n"; }
    else     { ++$schlecht; print "FEHLER  $was\n"; }
}

sub lies {
    my ($datei, $roh) = @_;
    open my $f, $roh ? '<:raw' : '<:utf8', $datei or die "$datei: $!\n";
    local $/;
    my $inhalt = <$f>;
    return $inhalt;
}

# Runs a program without a shell and returns its standard output (UTF-8)
# and its exit code.
sub ausgabe {
    my @befehl = @_;
    open my $f, '-|', @befehl or die "$befehl[0]: $!\n";
    binmode $f, ':utf8';
    local $/;
    my $text = <$f> // '';
    close $f;
    return ($text, $? >> 8);
}

my %entitaet = (amp => 38, lt => 60, gt => 62, quot => 34, apos => 39, ndash => 8211, mdash => 8212,
    lsquo => 8216, rsquo => 8217, sbquo => 8218, ldquo => 8220, rdquo => 8221, bdquo => 8222,
    hellip => 8230, bull => 8226, euro => 8364, trade => 8482, dagger => 8224, Dagger => 8225,
    permil => 8240, lsaquo => 8249, rsaquo => 8250, OElig => 338, oelig => 339, Scaron => 352,
    scaron => 353, Yuml => 376, fnof => 402, circ => 710, tilde => 732);
{
    my $n = 160;
    $entitaet{$_} = $n++ for qw(nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not
        shy reg macr deg plusmn sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12
        frac34 iquest Agrave Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml
        Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute
        Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring aelig ccedil egrave eacute
        ecirc euml igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash
        ugrave uacute ucirc uuml yacute thorn yuml);
}

sub entschluesseln {
    my ($t) = @_;
    $t =~ s{&#x([0-9a-fA-F]+);}{chr(hex $1)}ge;
    $t =~ s{&#([0-9]+);}{chr($1)}ge;
    $t =~ s{&([A-Za-z0-9]+);}{
        exists $entitaet{$1} ? chr($entitaet{$1}) : do { pruefe(0, "unbekannte Entität &$1;"); '' }
    }ge;
    return $t;
}

sub einfach {
    my ($t) = @_;
    $t =~ s/[\s\x{A0}]+/ /g;
    $t =~ s/^ | $//g;
    return $t;
}

my $seite = lies("$quelle/docs/Internet.htm");
my $dokument_roh = lies("$quelle/docs/varno.doc", 1);

# ---- The page alone -------------------------------------------------------

pruefe($seite !~ /<(script|link|iframe|object|embed|base)\b/i, 'Internet.htm lädt keine Skripte, Stile oder Rahmen nach');
my @fremd = $seite =~ /\b(?:src|href)\s*=\s*"((?:[a-z][a-z0-9+.-]*:|\/\/)[^"]*)"/gi;
push @fremd, $seite =~ /url\(\s*['"]?([^)'"]+)/gi;
push @fremd, $seite =~ /\@import\s+(\S+)/gi;
pruefe(!@fremd, 'Internet.htm verweist nur auf Dateien neben sich' . (@fremd ? ": @fremd" : ''));

my %gezeigt;
for my $bild ($seite =~ /<img\b[^>]*\bsrc="([^"]+)"/g) {
    $gezeigt{$bild} = 1;
    my $pfad = "$quelle/docs/$bild";
    my $ist_png = -f $pfad && substr(lies($pfad, 1), 0, 8) eq "\x89PNG\r\n\x1a\n";
    pruefe($ist_png, "Bild $bild ist da");
}
# On a phone a picture is shrunk to the width of the screen; a tap shows it
# whole.
for my $img ($seite =~ /(<img\b[^>]*>)/g) {
    my ($bild) = $img =~ /\bsrc="([^"]+)"/;
    pruefe($seite =~ /<a href="\Q$bild\E"><img\b[^>]*\bsrc="\Q$bild\E"/, "Bild $bild führt zum Bild in voller Größe");
}
if (opendir my $d, "$quelle/docs/bilder") {
    for my $datei (sort grep { !/^\./ } readdir $d) {
        pruefe($gezeigt{"bilder/$datei"}, "docs/bilder/$datei wird auf der Seite gezeigt");
    }
}

# ---- What the page quotes --------------------------------------------------

# A quoted text as the pieces between its variable parts.
sub stuecke {
    my ($markiert) = @_;
    return grep { /\w/ } map { entschluesseln($_) } split m{<var>.*?</var>}s, $markiert, -1;
}

# Captions of the real windows, which handbuch_angaben names by their kind.
my @arten = qw(menue knopf reiter beschriftung auswahl fenster);
my %art_name = (menue => 'Menüpunkt', knopf => 'Knopf', reiter => 'Reiter', beschriftung => 'Beschriftung',
    auswahl => 'Auswahl', fenster => 'Fenstertitel');

# Every marked text of a page, by its class, each text once.
sub markierte_texte {
    my ($seite) = @_;
    my (%texte, %gesehen);
    my $klassen = join '|', 'ui', 'qt', @arten;
    while ($seite =~ m{<span class="($klassen)">((?:[^<]|<var>[^<]*</var>)*)</span>}g) {
        push @{$texte{$1}}, $2 unless $gesehen{"$1\0$2"}++;
    }
    return \%texte;
}

my $texte = markierte_texte($seite);
my @markiert_offen = $seite =~ m{(<span class="(?:ui|qt|menue|knopf|reiter|beschriftung|auswahl|fenster)">(?:(?!</span>).)*<(?!var>|/var>|/span>)[^>]*>)}gs;
pruefe(!@markiert_offen, 'markierte Texte enthalten nur Text und <var>' . (@markiert_offen ? ": $markiert_offen[0]" : ''));

my %optionen;
$optionen{entschluesseln($1)} = 1 while $seite =~ m{<code class="opt">([^<]*)</code>}g;

# Every string in the program's sources: C++ string literals (comments and
# character literals skipped, %1 … %9 of the messages standing for their
# variable parts) and the texts of Designer forms.
my @zeichenketten;
{
    my @dateien;
    my @ordner = ("$quelle/src");
    while (my $o = shift @ordner) {
        opendir my $d, $o or die "$o: $!\n";
        for my $e (sort grep { !/^\.\.?$/ } readdir $d) {
            if (-d "$o/$e") { push @ordner, "$o/$e"; }
            elsif ($e =~ /\.(?:cpp|h|ui)$/) { push @dateien, "$o/$e"; }
        }
    }
    my %escape = (n => "\n", t => "\t", '"' => '"', "'" => "'", '\\' => '\\');
    for my $datei (@dateien) {
        my $text = lies($datei);
        if ($datei =~ /\.ui$/) {
            push @zeichenketten, entschluesseln($1) while $text =~ m{<string[^>]*>([^<]*)</string>}g;
            next;
        }
        while ($text =~ m{\G(?://[^\n]*|/\*.*?\*/|'(?:[^'\\\n]|\\.)*'|R"\((.*?)\)"|"((?:[^"\\\n]|\\.)*)"|.)}gs) {
            my $s = defined $1 ? $1 : $2;
            next unless defined $s;
            $s =~ s{\\(.)}{$escape{$1} // $1}ge;
            $s =~ s/%[1-9]/\x{1}/g;
            push @zeichenketten, $s;
        }
    }
}

# A piece stands in a string as a whole: no letter or digit continues it.
sub im_programm {
    my ($stueck) = @_;
    for my $s (@zeichenketten) {
        my $pos = -1;
        while (($pos = index($s, $stueck, $pos + 1)) >= 0) {
            my $vor = $pos > 0 ? substr($s, $pos - 1, 1) : '';
            my $nach = substr($s, $pos + length $stueck, 1);
            return 1 if ($vor eq '' || $vor !~ /\w/ || $stueck =~ /^\W/)
                && ($nach eq '' || $nach !~ /\w/ || $stueck =~ /\W$/);
        }
    }
    return 0;
}

sub lesbar {
    my ($text) = @_;
    return einfach(entschluesseln($text =~ s{<var>(.*?)</var>}{‹$1›}gr));
}

# What the real windows are captioned and the values the page asks for, in
# one run of handbuch_angaben (captions first, then "wert" lines).
my (%beschriftungen, %programmwert);
sub angaben_holen {
    my @namen = grep { !exists $programmwert{$_} } @_;
    return if %beschriftungen && !@namen;
    my ($text, $rc) = ausgabe($angaben, @namen);
    pruefe($rc == 0 && $text =~ /^menue\t/m, 'handbuch_angaben nennt die Beschriftungen der Fenster') unless %beschriftungen;
    for (split /\n/, $text) {
        my @teile = split /\t/, $_, -1;
        if ($teile[0] eq 'wert') { $programmwert{$teile[1]} = $teile[2]; }
        else { $beschriftungen{$teile[0]}{einfach($teile[1])} = 1; }
    }
}

# A caption of its kind: the whole caption, or with variable parts every
# piece within one caption of that kind.
sub beschriftung_da {
    my ($art, $text) = @_;
    my @teile = map { einfach($_) } stuecke($text);
    my @kandidaten = keys %{$beschriftungen{$art} // {}};
    return scalar grep { $_ eq einfach(entschluesseln($text)) } @kandidaten if $text !~ /<var>/;
    for my $k (@kandidaten) {
        return 1 unless grep { index($k, $_) < 0 } @teile;
    }
    return 0;
}

# Output of varno-tabelle --format csv for the given arguments, cached.
my %csv_von;
sub csv {
    my ($aufruf) = @_;
    $csv_von{$aufruf} //= do {
        my ($text, $rc) = ausgabe($tabelle, '--format', 'csv', split(' ', $aufruf));
        $rc == 0 ? $text : '';
    };
    return $csv_von{$aufruf};
}

# The numbers in a text, as values: "6.000,00" and "6000" are the same,
# and so are "vier" and 4.
my %zahlwort = (null => 0, eins => 1, ein => 1, eine => 1, zwei => 2, drei => 3, vier => 4, 'fünf' => 5,
    sechs => 6, sieben => 7, acht => 8, neun => 9, zehn => 10, elf => 11, 'zwölf' => 12);
sub zahlen_in {
    my ($text) = @_;
    my @z;
    while ($text =~ /(-?\d+(?:\.\d{3})*(?:,\d+)?)|\b(\w+)\b/g) {
        if (defined $1) { (my $n = $1) =~ s/\.//g; $n =~ s/,/./; push @z, 0 + $n; }
        elsif (exists $zahlwort{lc $2}) { push @z, $zahlwort{lc $2}; }
    }
    return @z;
}

# What the program says for a value the page names: a cell or a row count
# of varno-tabelle's output ("tabelle:ARGUMENTE|BLOCK|ZEILE|SPALTE" with
# ZEILE the row's first cell, ^ the first or $ the last row, or
# "tabelle:ARGUMENTE|BLOCK|#" for the number of rows), the rows on the
# listing's first page, or a constant of handbuch_angaben.
my %liste_erste_seite;
sub programmwert {
    my ($name) = @_;
    if ($name =~ /^tabelle:(.*)$/) {
        my ($aufruf, $block, $zeile, $spalte) = split /\|/, $1, -1;
        my @bloecke = split /\n\n/, csv($aufruf);
        my @zeilen = split /\n/, $bloecke[$block - 1] // '';
        splice @zeilen, 0, 2;
        @zeilen = grep { !/^;*$/ } @zeilen;
        return scalar @zeilen if $zeile eq '#';
        my ($gefunden) = $zeile eq '^' ? $zeilen[0] : $zeile eq '$' ? $zeilen[-1]
            : grep { (split /;/)[0] eq $zeile } @zeilen;
        return defined $gefunden ? (split /;/, $gefunden, -1)[$spalte] : undef;
    }
    if ($name eq 'liste/erste-seite') {
        # A table longer than a page, printed to PDF: the rows of page 1
        # are the lines that end in the m³ unit.
        return $liste_erste_seite{$name} //= do {
            my $pdf = File::Temp::tempdir(CLEANUP => 1) . '/liste.pdf';
            my (undef, $rc) = ausgabe($tabelle, '--von', '1', '--bis', '100', '--stufe', '1', '--pdf', $pdf);
            my ($text) = $rc == 0 ? ausgabe('pdftotext', '-f', '1', '-l', '1', '-layout', $pdf, '-') : ('');
            scalar(() = $text =~ /m³\/ha[ \t]*$/mg);
        };
    }
    angaben_holen($name);
    my $w = $programmwert{$name};
    return defined $w && $w ne '?' ? $w : undef;
}

# Checks everything a page quotes against the program; hands each result
# to $melde (ok, text).
sub quellen_pruefen {
    my ($seite, $melde) = @_;
    my $texte = markierte_texte($seite);
    for my $text (@{$texte->{ui} // []}) {
        my @teile = stuecke($text);
        my @fehlen = grep { !im_programm($_) } @teile;
        $melde->(@teile && !@fehlen, "Programmtext „" . lesbar($text) . "“"
            . (@fehlen && @fehlen < @teile ? " (fehlt: „" . join('“, „', @fehlen) . "“)" : ''));
    }
    angaben_holen();
    for my $art (@arten) {
        for my $text (@{$texte->{$art} // []}) {
            $melde->(beschriftung_da($art, $text), "$art_name{$art} „" . lesbar($text) . "“");
        }
    }
    my @werte;
    push @werte, [$1, $2] while $seite =~ m{<span class="zahl" data-wert="([^"]*)">([^<]*)</span>}g;
    angaben_holen(grep { !/^tabelle:|^liste\// } map { entschluesseln($_->[0]) } @werte);
    for my $w (@werte) {
        my ($name, $text) = (entschluesseln($w->[0]), entschluesseln($w->[1]));
        my $soll = programmwert($name);
        my @im_handbuch = zahlen_in($text);
        my @im_programm = defined $soll ? zahlen_in($soll) : ();
        my $gleich = defined $soll && (@im_handbuch
            ? "@im_handbuch" eq "@im_programm"
            : einfach($text) eq einfach($soll));
        $melde->($gleich, "Wert „" . einfach($text) . "“ ($name)" . ($gleich ? '' : ': das Programm sagt „' . ($soll // '?') . '“'));
    }
    # Example rows: each a line that varno-tabelle --format csv prints, with
    # the default inputs or the arguments its table names.
    while ($seite =~ m{<table\b([^>]*)>(.*?)</table>}gs) {
        my ($attribute, $inhalt) = ($1, $2);
        my ($aufruf) = $attribute =~ /data-aufruf="([^"]*)"/;
        $aufruf = entschluesseln($aufruf // '');
        my %zeilen = map { $_ => 1 } split /\n/, csv($aufruf);
        while ($inhalt =~ m{<tr class="ausgabe">(.*?)</tr>}gs) {
            my $zellen = $1;
            my $zeile = join ';', map { einfach(entschluesseln($_ =~ s/<[^>]*>//gr)) } $zellen =~ m{<t[hd][^>]*>(.*?)</t[hd]>}gs;
            $melde->($zeilen{$zeile}, "Beispielzeile $zeile" . ($aufruf ne '' ? " (varno-tabelle $aufruf)" : ''));
        }
    }
}

# What already fails on the page itself does not count for its copies.
my %schon_falsch;
quellen_pruefen($seite, sub { $schon_falsch{$_[1]} = 1 unless $_[0]; pruefe($_[0], $_[1]); });
my @ui = @{$texte->{ui} // []};
my @qt = @{$texte->{qt} // []};
my @beschriftet = map { @{$texte->{$_} // []} } @arten;

# Qt's German texts, as UTF-16 in its translation file; the mnemonic
# ampersands of the dialog texts do not count.
{
    my $uebersetzung = -f $qm ? lies($qm, 1) : '';
    pruefe($uebersetzung ne '', "Qts deutsche Texte in $qm");
    $uebersetzung =~ s/\x00&(?=\x00[^\x00&])//g;
    for my $text (@qt) {
        my @teile = stuecke($text);
        my @fehlen = grep { index($uebersetzung, join('', map { pack 'n', ord } split //, $_)) < 0 } @teile;
        pruefe($uebersetzung ne '' && @teile && !@fehlen, "Text der Qt-Dialoge „" . einfach(entschluesseln($text)) . "“");
    }
}

my ($hilfe, $hilfe_rc) = ausgabe($tabelle, '--hilfe');
pruefe($hilfe_rc == 0 && $hilfe ne '', 'varno-tabelle --hilfe');
for my $option (sort keys %optionen) {
    pruefe($hilfe =~ /(?:^|[\s,])\Q$option\E(?![\w-])/m, "Option $option von varno-tabelle");
}
pruefe(csv('') ne '', 'varno-tabelle --format csv');

# ---- What goes stale is caught -----------------------------------------------

# Copies of the page with one thing changed as it goes stale when the
# program changes and the manual does not: each must fail the checks above
# in a way the page itself does not.
my @geaendert = (
    ['umbenanntem Menüpunkt', '<span class="menue">Berechnung</span>', '<span class="menue">Berechnungen</span>'],
    ['einem Menüpunkt als Knopf', '<span class="menue">Beenden</span>', '<span class="knopf">Beenden</span>'],
    ['einem Knopf als Reiter', '<span class="knopf">Ende</span>', '<span class="reiter">Ende</span>'],
    ['umbenanntem Reiter', '<span class="reiter">Zielmenge</span>', '<span class="reiter">Ziel</span>'],
    ['geänderter Vorgabe', 'data-wert="vorgabe/bis">12<', 'data-wert="vorgabe/bis">13<'],
    ['geänderten Vorgaben der Breiten', 'data-wert="vorgabe/breiten">4, 5, 6, 8, 10, 12, 15, 18 und 24<',
        'data-wert="vorgabe/breiten">4, 5, 6, 8, 10, 12, 15, 18 und 27<'],
    ['geänderter Grenze', 'data-wert="mindestens/fassinhalt">100<', 'data-wert="mindestens/fassinhalt">150<'],
    ['geänderter Höchstzahl der Zeilen', 'data-wert="hoechstens/zeilen">51<', 'data-wert="hoechstens/zeilen">50<'],
    ['geänderter Zeilenzahl', 'data-wert="tabelle:|1|#">17<', 'data-wert="tabelle:|1|#">18<'],
    ['geänderter Feldlänge', 'data-wert="feldlaenge/breite1">vier<', 'data-wert="feldlaenge/breite1">fünf<'],
    ['geschätzter statt gerechneter Geschwindigkeit', 'data-wert="tabelle:--ziel 20|3|12|1">4,29<',
        'data-wert="tabelle:--ziel 20|3|12|1">4,5<'],
    ['geänderter Beispielzeile', '<td>4,00</td><td>233</td><td>64,29</td>', '<td>4,00</td><td>233</td><td>64,30</td>'],
);
for my $g (@geaendert) {
    my ($was, $alt, $neu) = @$g;
    my $kopie = $seite;
    my $ersetzt = $kopie =~ s/\Q$alt\E/$neu/;
    my @fehler;
    quellen_pruefen($kopie, sub { push @fehler, $_[1] unless $_[0] || $schon_falsch{$_[1]}; }) if $ersetzt;
    pruefe($ersetzt && @fehler, "eine Kopie des Handbuchs mit $was fällt auf" . (@fehler ? ": $fehler[0]" : ''));
}

# ---- The document ------------------------------------------------------------

# unrtf reads nearly anything, so the frame is checked first: an RTF group
# from the first byte to the last, braces balanced, nothing but ASCII.
{
    (my $rumpf = $dokument_roh) =~ s/\\[\\{}]//g;
    my @klammern = $rumpf =~ /[{}]/g;
    my ($tiefe, $heil) = (0, 1);
    for my $i (0 .. $#klammern) {
        $tiefe += $klammern[$i] eq '{' ? 1 : -1;
        $heil = 0 if $tiefe < 0 || ($tiefe == 0 && $i < $#klammern);
    }
    pruefe($heil && $tiefe == 0 && $dokument_roh =~ /\A\{\\rtf1\\ansi/ && $dokument_roh =~ /\}\s*\z/
        && $dokument_roh !~ /[^\x00-\x7F]/, 'varno.doc ist ein vollständiges RTF-Dokument');
}

{
    my ($html, $rc) = ausgabe('unrtf', '--html', "$quelle/docs/varno.doc");
    pruefe($rc == 0 && $html =~ /<body/i, 'varno.doc lässt sich als RTF lesen (unrtf)');
    $html =~ s{.*<body[^>]*>}{}s;
    $html =~ s{<[^>]*>}{ }g;
    my $text = ' ' . einfach(entschluesseln($html)) . ' ';
    for my $t (@ui, @qt, @beschriftet) {
        my @fehlen = grep { index($text, einfach($_)) < 0 } stuecke($t);
        pruefe(!@fehlen, "varno.doc enthält „" . einfach(entschluesseln($t =~ s{<var>(.*?)</var>}{‹$1›}gr)) . "“");
    }
    for my $option (sort keys %optionen) {
        pruefe(index($text, $option) >= 0, "varno.doc nennt $option");
    }
}

{
    my ($erzeugt, $rc) = ausgabe('perl', "$quelle/scripts/rtf-aus-html.pl", "$quelle/docs/Internet.htm");
    utf8::encode($erzeugt);
    pruefe($rc == 0 && $erzeugt eq $dokument_roh,
        'varno.doc ist aus Internet.htm erzeugt (perl scripts/rtf-aus-html.pl docs/Internet.htm > docs/varno.doc)');
}

print "$gut passed, $schlecht failed\n";
exit($schlecht ? 1 : 0);
