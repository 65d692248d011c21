import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

// Runs the bridge test the way a phone app runs: the app's classes (and the native library loaded by them) live
// in a class loader of their own, which threads the VM did not create cannot reach through FindClass.
public final class Main {
    private Main() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("usage: Main <directory of the app classes>");
            System.exit(2);
        }
        try {
            Class.forName("com.glimmerova.jvmtest.Bridge");
            System.err.println("FAIL the app classes must not be on the class path of Main");
            System.exit(1);
        } catch (ClassNotFoundException expected) {
            // As intended: only the app's own loader knows them.
        }
        URL[] path = {new File(args[0]).toURI().toURL()};
        try (URLClassLoader appLoader = new URLClassLoader(path, Main.class.getClassLoader())) {
            Class<?> driver = Class.forName("com.glimmerova.jvmtest.Driver", true, appLoader);
            int failures = (Integer) driver.getMethod("run").invoke(null);
            if (failures != 0) {
                System.err.println("FAIL " + failures + " check(s) of the JNI bridge failed");
                System.exit(1);
            }
        }
        System.exit(0);
    }
}
