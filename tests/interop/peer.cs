// The independent peer of the save-file interop tests: the three game classes declared as serializable
// classes with no namespace, the same members in the same order and types, serialized by the runtime's
// BinaryFormatter.
//
//   peer write OUT   reads a state description from stdin and serializes it to OUT
//   peer read IN     deserializes IN and prints its state description to stdout
//
// A description has one "key=value" line per member in declaration order; strings are written as "x"
// followed by the hex of their UTF-8 bytes and floats as the hex of their IEEE bits, so that the text
// compares exactly on both sides. Equal strings are interned so that the formatter writes them once and
// references them after that.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Hrac {
    public string meno;
    public int body;
    public int maxPlatnyHod;
    public int maxNeplatnyHod;
    public int pocHodov;
    public int pocNulovychHodov;
    public int pocBankrotov;
    public int typHraca;
}

[Serializable]
public class jHraci {
    public static int maxPocHracov = 10;
    public int pocHracov;
    public int aktualHrac;
    public Hrac[] hraci = new Hrac[maxPocHracov];
    public int mojIndex = -1;
}

[Serializable]
public class stavHry {
    public bool povolenyBankrot = true;
    public int bodovaHranica = 10000;
    public bool prehravatZvuky = true;
    public float rychlostAutomatuSec = 3.0f;
    public jHraci hraci = new jHraci();
    public int cisloKola = 1;
    public bool koniecHry = false;
    public int indexJazyka = 1;
    public string logAutomatu = "";
    public bool pomTexty = true;
    public float Grafika = 1.0f;
    public bool nalogovany = false;
}

public static class Peer {
    static string Hex(string s) {
        if (s == null) return "null";
        var sb = new StringBuilder("x");
        foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static string Unhex(string v) {
        if (v == "null") return null;
        if (!v.StartsWith("x")) throw new FormatException("string value must start with x: " + v);
        var bytes = new byte[(v.Length - 1) / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(v.Substring(1 + 2 * i, 2), 16);
        return string.Intern(Encoding.UTF8.GetString(bytes));
    }

    static string Bits(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static float Unbits(string v) { return BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(v, 16)), 0); }
    static string B(bool b) { return b ? "1" : "0"; }

    static void Describe(stavHry s, TextWriter o) {
        o.WriteLine("povolenyBankrot=" + B(s.povolenyBankrot));
        o.WriteLine("bodovaHranica=" + s.bodovaHranica);
        o.WriteLine("prehravatZvuky=" + B(s.prehravatZvuky));
        o.WriteLine("rychlostAutomatuSec=" + Bits(s.rychlostAutomatuSec));
        o.WriteLine("pocHracov=" + s.hraci.pocHracov);
        o.WriteLine("aktualHrac=" + s.hraci.aktualHrac);
        o.WriteLine("slots=" + s.hraci.hraci.Length);
        foreach (Hrac h in s.hraci.hraci) {
            if (h == null) {
                o.WriteLine("hrac=null");
            } else {
                o.WriteLine("hrac=" + Hex(h.meno) + "," + h.body + "," + h.maxPlatnyHod + "," + h.maxNeplatnyHod + "," +
                            h.pocHodov + "," + h.pocNulovychHodov + "," + h.pocBankrotov + "," + h.typHraca);
            }
        }
        o.WriteLine("mojIndex=" + s.hraci.mojIndex);
        o.WriteLine("cisloKola=" + s.cisloKola);
        o.WriteLine("koniecHry=" + B(s.koniecHry));
        o.WriteLine("indexJazyka=" + s.indexJazyka);
        o.WriteLine("logAutomatu=" + Hex(s.logAutomatu));
        o.WriteLine("pomTexty=" + B(s.pomTexty));
        o.WriteLine("Grafika=" + Bits(s.Grafika));
        o.WriteLine("nalogovany=" + B(s.nalogovany));
    }

    static stavHry Parse(TextReader input) {
        var values = new Queue<KeyValuePair<string, string>>();
        string line;
        while ((line = input.ReadLine()) != null) {
            if (line.Length == 0) continue;
            int eq = line.IndexOf('=');
            values.Enqueue(new KeyValuePair<string, string>(line.Substring(0, eq), line.Substring(eq + 1)));
        }
        Func<string, string> next = key => {
            var kv = values.Dequeue();
            if (kv.Key != key) throw new FormatException("expected " + key + ", got " + kv.Key);
            return kv.Value;
        };
        var s = new stavHry();
        s.povolenyBankrot = next("povolenyBankrot") == "1";
        s.bodovaHranica = int.Parse(next("bodovaHranica"));
        s.prehravatZvuky = next("prehravatZvuky") == "1";
        s.rychlostAutomatuSec = Unbits(next("rychlostAutomatuSec"));
        s.hraci.pocHracov = int.Parse(next("pocHracov"));
        s.hraci.aktualHrac = int.Parse(next("aktualHrac"));
        s.hraci.hraci = new Hrac[int.Parse(next("slots"))];
        for (int i = 0; i < s.hraci.hraci.Length; i++) {
            string v = next("hrac");
            if (v == "null") continue;
            string[] f = v.Split(',');
            var h = new Hrac();
            h.meno = Unhex(f[0]);
            h.body = int.Parse(f[1]);
            h.maxPlatnyHod = int.Parse(f[2]);
            h.maxNeplatnyHod = int.Parse(f[3]);
            h.pocHodov = int.Parse(f[4]);
            h.pocNulovychHodov = int.Parse(f[5]);
            h.pocBankrotov = int.Parse(f[6]);
            h.typHraca = int.Parse(f[7]);
            s.hraci.hraci[i] = h;
        }
        s.hraci.mojIndex = int.Parse(next("mojIndex"));
        s.cisloKola = int.Parse(next("cisloKola"));
        s.koniecHry = next("koniecHry") == "1";
        s.indexJazyka = int.Parse(next("indexJazyka"));
        s.logAutomatu = Unhex(next("logAutomatu"));
        s.pomTexty = next("pomTexty") == "1";
        s.Grafika = Unbits(next("Grafika"));
        s.nalogovany = next("nalogovany") == "1";
        return s;
    }

    public static int Main(string[] args) {
        try {
            var formatter = new BinaryFormatter();
            if (args.Length == 2 && args[0] == "write") {
                stavHry s = Parse(Console.In);
                using (var f = new FileStream(args[1], FileMode.Create)) formatter.Serialize(f, s);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                stavHry s;
                using (var f = new FileStream(args[1], FileMode.Open)) s = (stavHry)formatter.Deserialize(f);
                var o = new StringWriter();
                o.NewLine = "\n";
                Describe(s, o);
                var stdout = Console.OpenStandardOutput();
                byte[] bytes = Encoding.ASCII.GetBytes(o.ToString());
                stdout.Write(bytes, 0, bytes.Length);
                return 0;
            }
            Console.Error.WriteLine("usage: peer write OUT < description | peer read IN");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine("peer: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
