#!/usr/bin/perl
# Writes the manual as an RTF document ("varno.doc", which Varno has always
# opened under that name) from the web page, so both carry the same text:
#
#   perl scripts/rtf-aus-html.pl docs/Internet.htm > docs/varno.doc
#
# Reads the small part of HTML the page uses: h1-h3, p, ul/ol/li, table
# with th/td, pre, and inline span, code, strong, em, var, a, br. The table
# of contents (nav) and the pictures (figure) belong to the page only. A
# quoted caption (span) is bold, a value the manual's test checks
# (span class="zahl") plain.
# Needs nothing but perl-base.
use strict;
use warnings;

binmode STDOUT;
my $datei = shift @ARGV or die "Aufruf: $0 Internet.htm > varno.doc\n";
open my $ein, '<:utf8', $datei or die "$datei: $!\n";
my $html = do { local $/; <$ein> };
close $ein;

my ($titel) = $html =~ m{<title>(.*?)</title>}s;
$html =~ s{.*<body[^>]*>}{}s;
$html =~ s{</body>.*}{}s;
$html =~ s{<!--.*?-->}{}gs;
$html =~ s{<nav\b.*?</nav>}{}gs;
$html =~ s{<figure\b.*?</figure>}{}gs;

# Windows-1252 codes of the characters above 127 that are not Latin-1.
my %cp1252 = (
    0x20AC => 0x80, 0x201A => 0x82, 0x0192 => 0x83, 0x201E => 0x84, 0x2026 => 0x85, 0x2020 => 0x86,
    0x2021 => 0x87, 0x02C6 => 0x88, 0x2030 => 0x89, 0x0160 => 0x8A, 0x2039 => 0x8B, 0x0152 => 0x8C,
    0x017D => 0x8E, 0x2018 => 0x91, 0x2019 => 0x92, 0x201C => 0x93, 0x201D => 0x94, 0x2022 => 0x95,
    0x2013 => 0x96, 0x2014 => 0x97, 0x02DC => 0x98, 0x2122 => 0x99, 0x0161 => 0x9A, 0x203A => 0x9B,
    0x0153 => 0x9C, 0x017E => 0x9E, 0x0178 => 0x9F,
);

my %entitaet = (amp => '&', lt => '<', gt => '>', quot => '"', apos => "'", nbsp => "\x{A0}");

sub entschluesseln {
    my ($t) = @_;
    $t =~ s{&#x([0-9a-fA-F]+);}{chr(hex $1)}ge;
    $t =~ s{&#([0-9]+);}{chr($1)}ge;
    $t =~ s{&([a-z]+);}{exists $entitaet{$1} ? $entitaet{$1} : die "unbekannte Entität &$1;\n"}ge;
    return $t;
}

# Every character above 127 as a Unicode escape followed by its
# Windows-1252 byte, which older readers show instead.
sub rtf_text {
    my ($t) = @_;
    $t =~ s/([\\{}])/\\$1/g;
    $t =~ s{([^\x00-\x7F])}{
        my $c = ord $1;
        my $ersatz = $c <= 0xFF ? $c : ($cp1252{$c} // 0x3F);
        $c = 0x3F if $c >= 0x80 && $c < 0xA0;
        sprintf("\\u%d\\'%02x", $c > 32767 ? $c - 65536 : $c, $ersatz);
    }ge;
    return $t;
}

my $schrift = 22;           # half points of the body text
my $breite  = 11906 - 2 * 1134; # A4 less the margins, in twips

my @aus;                    # finished blocks
my $absatz = '';            # the inline text being gathered
my @stapel;                 # open inline groups
my @liste;                  # open lists: [art, nummer]
my $pre = 0;
my $tabelle;                # { klasse, zeilen => [ [ {th, rtf, text} ] ] }
my $zelle;

sub inline {
    my ($rtf, $text) = @_;
    if ($zelle) {
        $zelle->{rtf} .= $rtf;
        $zelle->{text} .= $text;
    } else {
        $absatz .= $rtf;
    }
}

sub absatz_aus {
    my ($kopf) = @_;
    my $inhalt = $absatz;
    $absatz = '';
    $inhalt =~ s/^ +//;
    $inhalt =~ s/ +$//;
    return if $inhalt eq '' && !$kopf;
    push @aus, "{\\pard\\plain$kopf $inhalt\\par}";
}

sub stil {
    my ($ebene) = @_;
    my %s = (
        1 => "\\s1\\outlinelevel0\\keepn\\sb240\\sa240\\f0\\fs36\\b\\cf1\\lang1031",
        2 => "\\s2\\outlinelevel1\\keepn\\sb360\\sa120\\f0\\fs30\\b\\cf1\\lang1031",
        3 => "\\s3\\outlinelevel2\\keepn\\sb240\\sa80\\f0\\fs24\\b\\cf2\\lang1031",
    );
    return $s{$ebene};
}

my $text_stil = "\\s0\\sa120\\sl276\\slmult1\\f0\\fs$schrift\\lang1031";

sub tabelle_aus {
    my $t = $tabelle;
    my $spalten = 0;
    for my $z (@{$t->{zeilen}}) {
        $spalten = @$z if @$z > $spalten;
    }
    return unless $spalten;
    # Each column at least as wide as its longest word and at most as wide
    # as its longest text on one line; the room left over goes to the
    # columns that want it most.
    my (@mindest, @wunsch);
    for my $i (0 .. $spalten - 1) {
        my ($wort, $text) = (1, 1);
        for my $z (@{$t->{zeilen}}) {
            next unless $z->[$i];
            my $s = $z->[$i]{text};
            $text = length $s if length $s > $text;
            for my $w (split /\s+/, $s) {
                $wort = length $w if length $w > $wort;
            }
        }
        push @mindest, $wort * 120 + 200;
        push @wunsch, ($text > 70 ? 70 : $text) * 120 + 200;
        $wunsch[-1] = $mindest[-1] if $wunsch[-1] < $mindest[-1];
    }
    my ($sm, $sw) = (0, 0);
    $sm += $_ for @mindest;
    $sw += $_ for @wunsch;
    my @spalte;
    if ($sw <= $breite || $sw == $sm) {
        @spalte = map { $_ * $breite / $sw } @wunsch;
    } else {
        @spalte = map { $mindest[$_] + ($breite - $sm) * ($wunsch[$_] - $mindest[$_]) / ($sw - $sm) } 0 .. $spalten - 1;
    }
    my $zahlen = ($t->{klasse} // '') =~ /\bzahlen\b/;
    my $fs = $zahlen ? 16 : 20;
    # A short table stays on one page, together with the line that leads
    # into it.
    my $zusammen = @{$t->{zeilen}} <= 10;
    $aus[-1] =~ s/^\{\\pard\\plain/{\\pard\\plain\\keepn/ if $zusammen && @aus && $aus[-1] =~ /^\{\\pard\\plain\\s0/;
    my $n = 0;
    for my $z (@{$t->{zeilen}}) {
        ++$n;
        my $kopfzeile = @$z && $z->[0]{th};
        my $halten = $zusammen && $n < @{$t->{zeilen}} || $kopfzeile ? "\\keepn" : '';
        my $zeile = "{\\trowd\\trgaph85\\trleft0\\trkeep" . ($kopfzeile ? "\\trhdr" : '');
        my $x = 0;
        for my $i (0 .. $spalten - 1) {
            $x += $spalte[$i];
            my $rechts = $i == $spalten - 1 ? $breite : int($x + 0.5);
            $zeile .= "\\clbrdrt\\brdrs\\brdrw10\\brdrcf5\\clbrdrl\\brdrs\\brdrw10\\brdrcf5"
                . "\\clbrdrb\\brdrs\\brdrw10\\brdrcf5\\clbrdrr\\brdrs\\brdrw10\\brdrcf5"
                . ($z->[$i] && $z->[$i]{th} ? "\\clcbpat3" : '') . "\\cellx$rechts";
        }
        $zeile .= "\n";
        for my $i (0 .. $spalten - 1) {
            my $c = $z->[$i] // { rtf => '', th => 0 };
            my $inhalt = $c->{rtf};
            $inhalt =~ s/^ +//;
            $inhalt =~ s/ +$//;
            my $ausrichtung = $zahlen ? "\\qr" : "\\ql";
            $zeile .= "\\pard\\plain\\intbl$halten$ausrichtung\\f0\\fs$fs\\lang1031" . ($c->{th} ? "\\b" : '') . " $inhalt\\cell\n";
        }
        $zeile .= "\\row}";
        push @aus, $zeile;
    }
    push @aus, "{\\pard\\plain$text_stil\\sa60\\par}";
    $tabelle = undef;
}

for my $stueck (split /(<[^>]+>)/, $html) {
    next if $stueck eq '';
    if ($stueck !~ /^</) {
        my $t = entschluesseln($stueck);
        if ($pre) {
            my @zeilen = split /\n/, $t, -1;
            inline(join("\\line ", map { rtf_text($_) } @zeilen), $t);
        } else {
            $t =~ s/\s+/ /g;
            next if $t eq ' ' && !$zelle && $absatz eq '';
            inline(rtf_text($t), $t);
        }
        next;
    }
    my ($zu, $name, $attr) = $stueck =~ m{^<(/?)([a-zA-Z0-9]+)\b([^>]*)>$} or die "unlesbar: $stueck\n";
    $name = lc $name;
    my ($klasse) = $attr =~ /class="([^"]*)"/;
    if ($name =~ /^h([1-3])$/) {
        if ($zu) { absatz_aus(stil($1)); } else { $absatz = ''; }
    } elsif ($name eq 'p') {
        absatz_aus($klasse && $klasse eq 'tipp'
            ? "$text_stil\\li284\\brdrl\\brdrs\\brdrw30\\brsp113\\brdrcf1" : $text_stil) if $zu;
    } elsif ($name eq 'ul' || $name eq 'ol') {
        if ($zu) { pop @liste; } else { push @liste, [$name, 0]; }
    } elsif ($name eq 'li') {
        if ($zu) {
            my $l = $liste[-1];
            my $marke = $l->[0] eq 'ol' ? ++$l->[1] . "." : "\\u8226\\'95";
            $absatz = "$marke\\tab " . $absatz;
            absatz_aus("$text_stil\\sa60\\fi-284\\li567\\tx567");
        } else { $absatz = ''; }
    } elsif ($name eq 'pre') {
        if ($zu) { $pre = 0; absatz_aus("\\s0\\sa120\\li284\\f1\\fs18\\lang1031"); } else { $pre = 1; $absatz = ''; }
    } elsif ($name eq 'table') {
        if ($zu) { tabelle_aus(); } else { $tabelle = { klasse => $klasse, zeilen => [] }; }
    } elsif ($name eq 'tr') {
        push @{$tabelle->{zeilen}}, [] unless $zu;
    } elsif ($name eq 'th' || $name eq 'td') {
        if ($zu) { $zelle = undef; }
        else { $zelle = { th => $name eq 'th', rtf => '', text => '' }; push @{$tabelle->{zeilen}[-1]}, $zelle; }
    } elsif ($name eq 'span' || $name eq 'code' || $name eq 'strong' || $name eq 'em' || $name eq 'var' || $name eq 'kbd') {
        if ($zu) {
            pop @stapel;
            inline('}', '');
        } else {
            my $art = $name eq 'span' || $name eq 'strong' ? '\\b' : $name eq 'code' || $name eq 'kbd' ? '\\f1' : '\\i';
            # A number the manual names reads like the text around it.
            my $zahl = $name eq 'span' && ($klasse // '') eq 'zahl';
            $art = '' if $zahl;
            # A caption stays bold around the variable parts inside it.
            $art = '\\i\\b0' if $name eq 'var' && grep { $_ eq 'ui' } @stapel;
            push @stapel, ($name eq 'span' ? ($zahl ? 'zahl' : 'ui') : $name);
            inline($art eq '' ? '{' : "{$art ", '');
        }
    } elsif ($name eq 'br') {
        inline('\\line ', "\n");
    } elsif ($name eq 'a') {
        # Links lead within the page; in the document their text stays.
    } else {
        die "nicht vorgesehen: <$name>\n";
    }
}
die "offene Auszeichnung am Ende\n" if @stapel || $tabelle || @liste;

print "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\\uc1\n";
print "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\n";
print "{\\colortbl;\\red53\\green80\\blue28;\\red70\\green96\\blue42;\\red230\\green237\\blue214;\\red238\\green242\\blue228;\\red150\\green170\\blue120;}\n";
print "{\\stylesheet{$text_stil Normal;}{", stil(1), " heading 1;}{", stil(2), " heading 2;}{", stil(3), " heading 3;}}\n";
print "{\\info{\\title ", rtf_text(entschluesseln($titel // 'Varno')), "}}\n";
print "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
print "$_\n" for @aus;
print "}\n";
