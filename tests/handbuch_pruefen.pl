#!/usr/bin/perl
# Checks the manual against the program, so that it cannot go stale
# unnoticed:
#
#   perl handbuch_pruefen.pl QUELLVERZEICHNIS VARNO_TABELLE QTBASE_DE_QM
#
# - every text of the program that the page quotes, marked
#   <span class="ui">…</span> (variable parts inside as <var>…</var>),
#   stands as such in a string of the program's sources under src/;
# - every text of the toolkit's own dialogs it quotes, marked
#   <span class="qt">…</span>, is among Qt's German texts;
# - every option marked <code class="opt">…</code> is one that
#   varno-tabelle --hilfe lists;
# - every table row marked <tr class="ausgabe"> is a line that
#   varno-tabelle --format csv prints with the default inputs;
# - the page is self-contained, its pictures exist, and docs/bilder holds
#   no picture the page does not show;
# - varno.doc parses as RTF (read by unrtf), carries every quoted text and
#   option as well, and is what scripts/rtf-aus-html.pl makes of the page.
#
# Prints one line per check and fails if any check fails.
use strict;
use warnings;
use utf8;

@ARGV == 3 or die "Aufruf: $0 QUELLVERZEICHNIS VARNO_TABELLE QTBASE_DE_QM\n";
my ($quelle, $tabelle, $qm) = @ARGV;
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

my (@ui, @qt, %ui_gesehen, %qt_gesehen);
while ($seite =~ m{<span class="(ui|qt)">((?:[^<]|<var>[^<]*</var>)*)</span>}g) {
    my ($art, $text) = ($1, $2);
    if ($art eq 'ui') { push @ui, $text unless $ui_gesehen{$text}++; }
    else              { push @qt, $text unless $qt_gesehen{$text}++; }
}
my @markiert_offen = $seite =~ m{(<span class="(?:ui|qt)">(?:(?!</span>).)*<(?!var>|/var>|/span>)[^>]*>)}gs;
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

for my $text (@ui) {
    my @teile = stuecke($text);
    my @fehlen = grep { !im_programm($_) } @teile;
    pruefe(@teile && !@fehlen, "Programmtext „" . einfach(entschluesseln($text =~ s{<var>(.*?)</var>}{‹$1›}gr)) . "“"
        . (@fehlen && @fehlen < @teile ? " (fehlt: „" . join('“, „', @fehlen) . "“)" : ''));
}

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

{
    my ($csv, $rc) = ausgabe($tabelle, '--format', 'csv');
    my %zeilen = map { $_ => 1 } split /\n/, $csv;
    pruefe($rc == 0, 'varno-tabelle --format csv');
    while ($seite =~ m{<tr class="ausgabe">(.*?)</tr>}gs) {
        my $zellen = $1;
        my $zeile = join ';', map { einfach(entschluesseln($_ =~ s/<[^>]*>//gr)) } $zellen =~ m{<t[hd][^>]*>(.*?)</t[hd]>}gs;
        pruefe($zeilen{$zeile}, "Beispielzeile $zeile");
    }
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
    for my $t (@ui, @qt) {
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
